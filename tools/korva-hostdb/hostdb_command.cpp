#include "hostdb_command.h"

#include <QFileInfo>

namespace korva::tools {

namespace {

struct CommandForm {
    const char *word;
    HostdbCommand::Kind kind;
    QStringList operands;  // after the file
    bool takesForce;
};

const CommandForm kForms[] = {
    {"create", HostdbCommand::Kind::Create, {}, true},
    {"demo", HostdbCommand::Kind::Demo, {}, true},
    {"add-company", HostdbCommand::Kind::AddCompany, {QStringLiteral("<código>"), QStringLiteral("<razão social>")}, false},
    {"add-user", HostdbCommand::Kind::AddUser, {QStringLiteral("<usuário>"), QStringLiteral("<nome>")}, false},
    {"role-password", HostdbCommand::Kind::RolePassword, {}, false},
};

QString usageOf(const CommandForm &form)
{
    QStringList words{QLatin1String(form.word)};
    if (form.takesForce)
        words << QStringLiteral("[--force]");
    words << QStringLiteral("<arquivo>") << form.operands;
    return QStringLiteral("korva-hostdb ") + words.join(u' ');
}

}  // namespace

QString HostdbCommand::helpText()
{
    return QStringLiteral(
        "Uso: korva-hostdb <comando> [--force] <arquivo> [argumentos]\n"
        "\n"
        "Cria e administra o banco de dados da planta (o banco do sistema hospedeiro, em\n"
        "SQLite), que o korva-host abre. Os arquivos criados só podem ser lidos e escritos\n"
        "pelo dono.\n"
        "\n"
        "Comandos:\n"
        "  create [--force] <arquivo>\n"
        "      Cria um banco vazio com as tabelas do sistema. Recusa um arquivo que já\n"
        "      existe; com --force, substitui-o (e os arquivos que o acompanham).\n"
        "  demo [--force] <arquivo>\n"
        "      Cria a planta de demonstração: empresas 1 e 2, usuários KORVA, SUPERVISOR e\n"
        "      OPERADOR, cortes e mensagens de erro. --force como em create.\n"
        "  add-company <arquivo> <código> <razão social>\n"
        "      Cadastra uma empresa (código de 1 a 999999).\n"
        "  add-user <arquivo> <usuário> <nome>\n"
        "      Cadastra um usuário ativo, sem restrições nos programas. O nome de usuário\n"
        "      fica em maiúsculas, como o banco guarda.\n"
        "  role-password <arquivo>\n"
        "      Define a senha do papel KORVA_USER, que a biblioteca usa nas conexões\n"
        "      próprias (SenhaPapel em korvaproducao.ini). Num terminal a senha é pedida\n"
        "      duas vezes, sem aparecer; senão é lida da primeira linha da entrada padrão.\n"
        "      Não pode conter aspas duplas (\").\n"
        "\n"
        "Opções:\n"
        "  --force      substitui um banco que já existe (create, demo)\n"
        "  -h, --help   mostra esta ajuda\n"
        "\n"
        "Saída: 0 feito, 1 falha (arquivo, banco ou dado recusado), 2 linha de comando errada.\n");
}

bool HostdbCommand::parse(const QStringList &arguments, HostdbCommand &command, QString &error)
{
    command = HostdbCommand{};
    if (arguments.contains(QStringLiteral("--help")) || arguments.contains(QStringLiteral("-h")))
        return true;
    if (arguments.isEmpty()) {
        error = QStringLiteral("falta o comando (create, demo, add-company, add-user ou role-password)");
        return false;
    }
    const CommandForm *form = nullptr;
    for (const CommandForm &f : kForms) {
        if (arguments.first() == QLatin1String(f.word))
            form = &f;
    }
    if (!form) {
        error = QStringLiteral("comando desconhecido \"%1\" (use create, demo, add-company, add-user ou role-password)")
                    .arg(arguments.first());
        return false;
    }
    QStringList operands;
    for (const QString &a : arguments.mid(1)) {
        if (a == QLatin1String("--force") && form->takesForce)
            command.force = true;
        else if (a.startsWith(QLatin1String("--")))
            error = QStringLiteral("opção desconhecida para %1: %2").arg(QLatin1String(form->word), a);
        else
            operands << a;
    }
    if (!error.isEmpty())
        return false;
    if (operands.size() != 1 + form->operands.size()) {
        error = QStringLiteral("%1 espera %2 argumento(s); uso: %3")
                    .arg(QLatin1String(form->word))
                    .arg(1 + form->operands.size())
                    .arg(usageOf(*form));
        return false;
    }
    if (operands[0].isEmpty()) {
        error = QStringLiteral("o nome do arquivo do banco está vazio");
        return false;
    }
    command.kind = form->kind;
    command.path = QFileInfo(operands[0]).absoluteFilePath();
    if (command.kind == Kind::AddCompany) {
        bool ok = false;
        command.company = operands[1].toInt(&ok);
        if (!ok) {
            error = QStringLiteral("o código da empresa deve ser um número inteiro, não \"%1\"").arg(operands[1]);
            return false;
        }
        command.name = operands[2];
    } else if (command.kind == Kind::AddUser) {
        command.user = operands[1];
        command.name = operands[2];
    }
    return true;
}

}  // namespace korva::tools
