#pragma once
// sim::TagTable: the tags of the simulated PLC, in order, each with a kind, a value and the
// time of its last change. The PLC sets values as they are; a client's write is converted
// to the tag's kind first (the text "1" into an integer tag) and announced by clientWrote.

#include "tag_value.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <optional>

namespace korva::sim {

class TagTable : public QObject {
    Q_OBJECT
public:
    struct Tag {
        QString name;
        opc::TagValue::Kind kind = opc::TagValue::Kind::Empty;
        opc::TagValue value;
        qint64 changedMs = 0;  // milliseconds since 1970, UTC
    };

    using QObject::QObject;

    void add(const QString &name, opc::TagValue::Kind kind, const opc::TagValue &initial = {});
    QStringList names() const;
    std::optional<Tag> find(const QString &name) const;
    opc::TagValue value(const QString &name) const;
    /// Sets a value as the PLC does: as it is, whatever the tag's kind.
    void set(const QString &name, const opc::TagValue &value);
    /// A client's write. Returns why it was refused (unknown tag, a value the tag cannot
    /// take), empty when it was taken.
    QString write(const QString &name, const opc::TagValue &value);

signals:
    void clientWrote(const QString &name, const korva::opc::TagValue &value);

private:
    Tag *tag(const QString &name);

    QList<Tag> tags_;
};

}  // namespace korva::sim
