#pragma once
// opc::OpcClient: the state behind WTClient.so's entry points: connections, groups and
// items with their handles, each connection with its transport. One mutex serializes
// every call, so the station's reading thread and its user-interface thread may both call.
// Failures throw OpcError; the entry points turn them into results.

#include "tag_transport.h"

#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace korva::opc {

class OpcClient {
public:
    /// The one client of the process.
    static OpcClient &instance();

    int connect(const std::string &serverName);
    int addGroup(int connection);
    /// Asks the server for its tags; itemName() answers from that list.
    int itemCount(int connection);
    std::string itemName(int connection, int index);
    int addItem(int connection, int group, const std::string &tag);
    TagReading read(int connection, int group, int item);
    void write(int connection, int group, int item, const TagValue &value);
    /// Removals of unknown handles throw, so the caller can tell; nothing is left behind.
    void removeItem(int connection, int group, int item);
    void removeGroup(int connection, int group);
    void disconnect(int connection);

private:
    struct Connection {
        std::unique_ptr<TagTransport> transport;
        std::vector<std::string> tags;  // the server's list as last asked
        bool listed = false;
    };
    struct Item {
        int connection = 0;
        int group = 0;
        std::string tag;
    };

    Connection &connectionOf(int connection);
    void checkGroup(int connection, int group) const;
    const Item &itemOf(int connection, int group, int item) const;

    std::mutex mutex_;
    std::map<int, Connection> connections_;
    std::map<int, int> groups_;  // group -> its connection
    std::map<int, Item> items_;
    int nextHandle_ = 1;
};

}  // namespace korva::opc
