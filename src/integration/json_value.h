#pragma once
// JsonValue: a JSON value whose object members keep the order in which they were added
// (QJsonObject sorts them, and the integration API's bodies and the stored log follow the
// order the data is built in), with the readable text the integration log stores:
//   {\r\n  "name":"value",\r\n  "list":[\r\n    1,\r\n    2\r\n  ]\r\n}
// members and elements separated by a comma and CR LF, each level indented by two more
// spaces, name and value joined by a colon without spaces, "{}" and "[]" when empty.

#include <QString>
#include <utility>
#include <vector>

namespace korva::integration {

class JsonValue {
public:
    enum class Kind { Null, Boolean, Integer, Number, String, Array, Object };

    JsonValue() = default;  // null
    static JsonValue boolean(bool v);
    static JsonValue integer(qint64 v);
    static JsonValue number(double v);
    static JsonValue string(const QString &v);
    static JsonValue array();
    static JsonValue object();

    Kind kind() const { return kind_; }

    /// Appends an element; the value must be an array.
    JsonValue &append(JsonValue element);
    /// Appends a member (names are not checked for repeats); the value must be an object.
    JsonValue &add(const QString &name, JsonValue value);

    const std::vector<JsonValue> &elements() const { return elements_; }
    const std::vector<std::pair<QString, JsonValue>> &members() const { return members_; }

    /// The readable text described above.
    QString readableText() const;

private:
    void write(QString &out, int indent) const;

    Kind kind_ = Kind::Null;
    bool boolean_ = false;
    qint64 integer_ = 0;
    double number_ = 0;
    QString string_;
    std::vector<JsonValue> elements_;
    std::vector<std::pair<QString, JsonValue>> members_;
};

}  // namespace korva::integration
