#pragma once
// Translations of the windows' texts into the system's three languages (1 Portuguese,
// 2 Spanish, 3 English). Each window class describes its texts once in a TranslationTable:
// captions and hints of its controls by object name and property, and numbered strings
// ("IDS_0" ...) for its messages. Open windows register with the one dispatcher; switching
// its active language re-translates every registered window at once.

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class QWidget;

namespace korva::ui {

constexpr int kLanguageCount = 3;

/// The texts of one window class in the three languages.
class TranslationTable {
public:
    /// A property of a control: ("B_Novo", "text", "&Novo", "&Nuevo", "&New"). An empty
    /// object name means the window itself ("windowTitle").
    void add(const QString &objectName, const char *property, const QString &portuguese, const QString &spanish,
             const QString &english);
    /// A text that is not a property (a grid column title, a menu of a foreign control):
    /// `apply` receives the window and the text in the active language.
    void addCustom(const QString &key, const QString &portuguese, const QString &spanish, const QString &english,
                   std::function<void(QWidget *window, const QString &text)> apply);
    /// A numbered message string.
    void addString(const QString &id, const QString &portuguese, const QString &spanish, const QString &english);
    /// Adds or replaces every entry of another table (a derived window extends its base's).
    void merge(const TranslationTable &other);

    /// The string in a language; language 1's text for a language outside 1..3, the id
    /// itself when the table has no such string.
    QString string(const QString &id, int language) const;
    /// Sets every described text of the window (and its children) in a language.
    void apply(QWidget *window, int language) const;

private:
    struct Entry {
        QString objectName;
        QByteArray property;
        QStringList texts;
        std::function<void(QWidget *, const QString &)> custom;
    };
    static QString pick(const QStringList &texts, int language);
    std::vector<Entry> entries_;
    QHash<QString, QStringList> strings_;
};

/// The one dispatcher of the library (held by its main data module).
class TranslationDispatcher : public QObject {
    Q_OBJECT
public:
    explicit TranslationDispatcher(QObject *parent = nullptr);
    ~TranslationDispatcher() override;

    /// The library's dispatcher: the one its main data module holds and installs with
    /// setMain(). Windows register with it. Null before it exists.
    static TranslationDispatcher *main();
    static void setMain(TranslationDispatcher *dispatcher);

    /// "Portuguese", "Spanish", "English".
    static QStringList languageNames();
    int activeLanguage() const { return active_; }
    /// Re-translates every registered window. A number outside 1..3 is kept as given;
    /// windows then show their Portuguese texts.
    void setActiveLanguage(int language);

    /// Translates the window now and whenever the language changes, until it is destroyed.
    void registerWindow(QWidget *window, const TranslationTable *table);
    void unregisterWindow(QWidget *window);
    /// A numbered string of a registered window in the active language.
    QString string(QWidget *window, const QString &id) const;

signals:
    void languageChanged(int language);

private:
    struct Registered {
        QPointer<QWidget> window;
        const TranslationTable *table;
    };
    std::vector<Registered> windows_;
    int active_ = 1;
};

}  // namespace korva::ui
