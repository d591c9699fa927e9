#pragma once
// The installation's settings of the library, kept in the INI file "korvaproducao.ini" next
// to the host executable (or the file named by KORVA_PRODUCAO_INI):
//
//   [Conexao]
//   ServerName=sqlite:/srv/korva/plant.db   ; database of the library's standalone connection
//   UserName=...                            ; its logon
//   Password=...                            ; secret
//   SenhaPapel=...                          ; secret: password of the role KORVA_USER
//   [Mensagens]
//   SomErro=c:\work\Erro.wav                ; sound of the standard message window
//
// Secrets are read only from a file that its owner alone may read, in a folder that not
// everyone may write (as ssh and libpq demand of theirs); they are never logged or shown.

#include <QString>

namespace korva {

struct InstallationSettings {
    QString serverName;
    QString userName;
    QString errorSound = QStringLiteral("c:\\work\\Erro.wav");

    /// The file in use.
    static QString filePath();
    /// The settings without the secrets. A missing file gives the defaults.
    static InstallationSettings load();
    /// A secret of [Conexao] ("Password", "SenhaPapel"); empty when not set. Throws
    /// korva::Failure when the file holding it can be read by others, or lies in a folder
    /// that everyone may write without the sticky bit.
    static QString secret(const QString &key);
};

}  // namespace korva
