/*
 * Turns the program's arguments into a HostdbCommand. A table of command forms gives each command
 * word its kind, the operands after the file, whether --force is accepted and whether trailing
 * company codes are. parse finds the first argument in that table, sorts the rest into options and
 * operands, checks their count against the form and fills the fields that kind uses. usageOf
 * builds the one-line usage quoted in count errors from the same table, and helpText is the fixed
 * text printed for --help.
 */
#include "hostdb_command.h"

#include <QFileInfo>

namespace korva::tools {

namespace {

// operands lists only the placeholders after <arquivo>, so a form expects 1 + operands.size()
// positional arguments.
struct CommandForm {
    const char *word;
    HostdbCommand::Kind kind;
    QStringList operands;  // after the file
    bool takesForce;
    bool takesCompanies = false;  // any number of company codes at the end
};

// From this table, create, demo and role-password expect just the file, and add-company expects
// exactly three arguments. add-user expects three plus any number of company codes.
const CommandForm kForms[] = {
    {"create", HostdbCommand::Kind::Create, {}, true},
    {"demo", HostdbCommand::Kind::Demo, {}, true},
    {"add-company", HostdbCommand::Kind::AddCompany, {QStringLiteral("<código>"), QStringLiteral("<razão social>")}, false},
    {"add-user", HostdbCommand::Kind::AddUser, {QStringLiteral("<usuário>"), QStringLiteral("<nome>")}, false, true},
    {"role-password", HostdbCommand::Kind::RolePassword, {}, false},
};

// For add-user this gives "korva-hostdb add-user <arquivo> <usuário> <nome> [<empresa>...]".
QString usageOf(const CommandForm &form)
{
    QStringList words{QLatin1String(form.word)};
    if (form.takesForce)
        words << QStringLiteral("[--force]");
    words << QStringLiteral("<arquivo>") << form.operands;
    if (form.takesCompanies)
        words << QStringLiteral("[<empresa>...]");
    return QStringLiteral("korva-hostdb ") + words.join(u' ');
}

// Only checks that the text parses as an int. On failure toInt leaves code at 0, and error quotes
// the rejected text.
bool companyCode(const QString &text, int &code, QString &error)
{
    bool ok = false;
    code = text.toInt(&ok);
    if (!ok)
        error = QStringLiteral("o código da empresa deve ser um número inteiro, não \"%1\"").arg(text);
    return ok;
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
        "  add-user <arquivo> <usuário> <nome> [<empresa>...]\n"
        "      Cadastra um usuário ativo, sem restrições nos programas, que trabalha para\n"
        "      as empresas dadas (sem empresas: para todas as já cadastradas). O nome de\n"
        "      usuário fica em maiúsculas, como o banco guarda.\n"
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
    // Resetting first leaves kind at Help. So --help or -h anywhere in the arguments, even after
    // other words, returns true with kind Help, and main prints the help.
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
    // Options may come anywhere after the command word. --force on a form that does not take it
    // counts as unknown. Every argument is scanned, and if several options are unknown, the last
    // one is reported.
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
    const qsizetype expected = 1 + form->operands.size();
    // For example, "add-company x.db 7" gives 2 operands against 3 expected and fails. "add-user
    // x.db ANA Ana 1 2" gives 5 and passes, because add-user takes companies.
    if (operands.size() < expected || (operands.size() > expected && !form->takesCompanies)) {
        error = QStringLiteral("%1 espera %2 argumento(s)%3; uso: %4")
                    .arg(QLatin1String(form->word))
                    .arg(expected)
                    .arg(form->takesCompanies ? QStringLiteral(" e, se quiser, empresas") : QString())
                    .arg(usageOf(*form));
        return false;
    }
    // The count check alone accepts an empty string given as the file name, so it is refused here.
    if (operands[0].isEmpty()) {
        error = QStringLiteral("o nome do arquivo do banco está vazio");
        return false;
    }
    command.kind = form->kind;
    // Made absolute here, so the messages and the database calls all use the same full path
    // whatever the current folder.
    command.path = QFileInfo(operands[0]).absoluteFilePath();
    if (command.kind == Kind::AddCompany) {
        if (!companyCode(operands[1], command.company, error))
            return false;
        command.name = operands[2];
    } else if (command.kind == Kind::AddUser) {
        command.user = operands[1];
        command.name = operands[2];
        // Company codes follow the fixed operands. If there are none, the list stays empty, which
        // addUser receives as is.
        for (const QString &code : operands.mid(expected)) {
            int company = 0;
            if (!companyCode(code, company, error))
                return false;
            command.companies << company;
        }
    }
    return true;
}

}  // namespace korva::tools
