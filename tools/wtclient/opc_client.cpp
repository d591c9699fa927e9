/*
 * Hands out integer handles for connections, groups and items and checks, on every call, that an
 * item belongs to the given group and the group to the given connection. All reads and writes go
 * through the connection's TagTransport, looked up by handle. Every call takes the one mutex.
 * Unknown or mismatched handles throw OpcError before any state changes. Disconnecting a
 * connection drops its groups and items too.
 */
#include "opc_client.h"

namespace korva::opc {

OpcClient &OpcClient::instance()
{
    // A function-local static is created on the first call and shared by every caller in the
    // process.
    static OpcClient client;
    return client;
}

OpcClient::Connection &OpcClient::connectionOf(int connection)
{
    auto it = connections_.find(connection);
    if (it == connections_.end())
        throw OpcError("conexão OPC " + std::to_string(connection) + " inexistente");
    return it->second;
}

void OpcClient::checkGroup(int connection, int group) const
{
    auto it = groups_.find(group);
    // A group handle that exists under another connection is treated as unknown.
    if (it == groups_.end() || it->second != connection)
        throw OpcError("grupo OPC " + std::to_string(group) + " inexistente nesta conexão");
}

const OpcClient::Item &OpcClient::itemOf(int connection, int group, int item) const
{
    auto it = items_.find(item);
    if (it == items_.end() || it->second.connection != connection || it->second.group != group)
        throw OpcError("item OPC " + std::to_string(item) + " inexistente neste grupo");
    return it->second;
}

int OpcClient::connect(const std::string &serverName)
{
    // The transport is opened before the lock is taken, so a slow connect does not block calls on
    // other connections.
    std::unique_ptr<TagTransport> transport = openTransport(serverName);
    std::lock_guard lock(mutex_);
    // One counter serves connections, groups and items alike, so no two handles of any kind are
    // equal.
    const int handle = nextHandle_++;
    connections_[handle].transport = std::move(transport);
    return handle;
}

int OpcClient::addGroup(int connection)
{
    std::lock_guard lock(mutex_);
    // This call only checks that the connection exists; it throws otherwise.
    connectionOf(connection);
    const int handle = nextHandle_++;
    groups_[handle] = connection;
    return handle;
}

int OpcClient::itemCount(int connection)
{
    std::lock_guard lock(mutex_);
    Connection &c = connectionOf(connection);
    // Each call asks the server again and replaces the cached list.
    c.tags = c.transport->tagNames();
    c.listed = true;
    return int(c.tags.size());
}

std::string OpcClient::itemName(int connection, int index)
{
    std::lock_guard lock(mutex_);
    Connection &c = connectionOf(connection);
    // itemName() called before any itemCount() fetches the list once; later calls reuse it until
    // itemCount() refreshes it.
    if (!c.listed) {
        c.tags = c.transport->tagNames();
        c.listed = true;
    }
    if (index < 0 || std::size_t(index) >= c.tags.size())
        throw OpcError("o servidor não tem item na posição " + std::to_string(index));
    return c.tags[std::size_t(index)];
}

int OpcClient::addItem(int connection, int group, const std::string &tag)
{
    std::lock_guard lock(mutex_);
    Connection &c = connectionOf(connection);
    checkGroup(connection, group);
    // The reading is discarded; the call only makes an unknown tag throw before a handle is
    // issued.
    c.transport->read(tag);  // the server must have it
    const int handle = nextHandle_++;
    items_[handle] = Item{connection, group, tag};
    return handle;
}

TagReading OpcClient::read(int connection, int group, int item)
{
    std::lock_guard lock(mutex_);
    Connection &c = connectionOf(connection);
    return c.transport->read(itemOf(connection, group, item).tag);
}

void OpcClient::write(int connection, int group, int item, const TagValue &value)
{
    std::lock_guard lock(mutex_);
    Connection &c = connectionOf(connection);
    c.transport->write(itemOf(connection, group, item).tag, value);
}

void OpcClient::removeItem(int connection, int group, int item)
{
    std::lock_guard lock(mutex_);
    itemOf(connection, group, item);
    items_.erase(item);
}

void OpcClient::removeGroup(int connection, int group)
{
    std::lock_guard lock(mutex_);
    checkGroup(connection, group);
    // Group handles are unique across connections, so matching on the group alone removes exactly
    // that group's items.
    std::erase_if(items_, [&](const auto &entry) { return entry.second.group == group; });
    groups_.erase(group);
}

void OpcClient::disconnect(int connection)
{
    // The transport is moved out here so that it is destroyed after the lock is released, at the
    // end of the function.
    std::unique_ptr<TagTransport> closing;
    {
        std::lock_guard lock(mutex_);
        // connectionOf throws for an unknown handle before anything is erased.
        closing = std::move(connectionOf(connection).transport);
        std::erase_if(items_, [&](const auto &entry) { return entry.second.connection == connection; });
        std::erase_if(groups_, [&](const auto &entry) { return entry.second == connection; });
        connections_.erase(connection);
    }
}

}  // namespace korva::opc
