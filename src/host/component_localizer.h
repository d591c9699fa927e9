#pragma once
// The localizer of the library's grid and editor components: their own menus, captions and
// messages in the languages of the translation file "traducaodevexpress.ini". The file
// holds one group per language, numbered from 0:
//
//   [Idioma0]
//   Nome=Português
//   GridSemDados=<Nenhum dado para exibir>
//   [Idioma1]
//   Nome=Español
//   GridSemDados=<No hay datos para mostrar>
//
// Components ask text(id, their own text); while the localizer is inactive, or the active
// language has no such id, they keep their own.

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <vector>

namespace korva {

class ComponentLocalizer : public QObject {
    Q_OBJECT
public:
    explicit ComponentLocalizer(QObject *parent = nullptr);

    /// The localizer the library's components use; null before the data module exists.
    static ComponentLocalizer *main();
    static void setMain(ComponentLocalizer *localizer);

    /// Reads the languages of a translation file (replacing those held). False when the file
    /// cannot be read.
    bool loadFromFile(const QString &path);
    QStringList languages() const;

    int languageIndex() const { return language_; }
    void setLanguageIndex(int index);
    bool isActive() const { return active_; }
    void setActive(bool active);

    /// The text of `id` in the active language, or `fallback`.
    QString text(const QString &id, const QString &fallback) const;

signals:
    void changed();

private:
    struct Language {
        QString name;
        QHash<QString, QString> texts;
    };
    std::vector<Language> languages_;
    int language_ = 0;
    bool active_ = false;
};

}  // namespace korva
