/*
 * Turns script text into ScriptStep values, one for each line that is neither blank nor a comment.
 * It stops at the first bad line with a ScriptError carrying that line's 1-based number. Each line
 * is split into a lower-cased command and space-separated words. boxOf() reads name=value fields
 * into a BoxRecord, and small helpers parse pacing names, weights and non-negative integers.
 * readScript() adds reading the file as UTF-8.
 */
#include "box_script.h"

#include "sim_event.h"

#include <QFile>
#include <QRegularExpression>

namespace korva::sim {

ScriptError::ScriptError(int line, const QString &message)
    : std::runtime_error(QStringLiteral("linha %1: %2").arg(line).arg(message).toStdString()), line_(line), message_(message)
{
}

std::optional<Pacing> pacingNamed(const QString &name)
{
    // Case and surrounding spaces are ignored, so " Livre " gives Pacing::Free.
    const QString n = name.trimmed().toLower();
    if (n == QLatin1String("resposta"))
        return Pacing::Reply;
    if (n == QLatin1String("entrada"))
        return Pacing::Input;
    if (n == QLatin1String("livre"))
        return Pacing::Free;
    return std::nullopt;
}

std::optional<double> weightNamed(const QString &text)
{
    // Takes one to six digits, optionally followed by ',' or '.' and one to six more. Signs,
    // exponents and inner spaces are refused.
    static const QRegularExpression shape(QStringLiteral("^\\d{1,6}([.,]\\d{1,6})?$"));
    const QString t = text.trimmed();
    if (!shape.match(t).hasMatch())
        return std::nullopt;
    return QString(t).replace(u',', u'.').toDouble();
}

namespace {

BoxRecord boxOf(const QStringList &fields, int line)
{
    BoxRecord box;
    bool product = false, label = false, weight = false;
    for (const QString &field : fields) {
        // Without '=', eq is -1, so name and value both hold the whole field. The eq <= 0 check
        // rejects that case and any field that starts with '='.
        const qsizetype eq = field.indexOf(u'=');
        // Only the name is lower-cased. Values keep their case, so a label id such as ab12 stays
        // lower case.
        const QString name = field.left(eq).toLower();
        const QString value = field.mid(eq + 1);
        if (eq <= 0 || value.isEmpty())
            throw ScriptError(line, QStringLiteral("campo \"%1\" sem valor (use nome=valor)").arg(field));
        if (name == QLatin1String("produto")) {
            box.produto = value;
            product = true;
        } else if (name == QLatin1String("etiqueta")) {
            box.etiqueta = value;
            label = true;
        } else if (name == QLatin1String("pecas") || name == QStringLiteral("peças")) {
            bool ok = false;
            box.pecas = value.toInt(&ok);
            // The range is not checked here. problemFor() rejects pieces outside 0-99 when the
            // script is checked.
            if (!ok)
                throw ScriptError(line, QStringLiteral("peças \"%1\" não é um número").arg(value));
        } else if (name == QLatin1String("peso")) {
            const auto kg = weightNamed(value);
            if (!kg)
                throw ScriptError(line, QStringLiteral("peso \"%1\" não é um número (kg, como 10,250)").arg(value));
            box.peso = *kg;
            weight = true;
        } else if (name == QLatin1String("temperatura") && value.size() == 1) {
            box.temperatura = value[0];
        } else if (name == QLatin1String("tipo") && value.size() == 1) {
            box.tipoLinha = value[0];
        } else {
            throw ScriptError(line, QStringLiteral("campo desconhecido ou inválido \"%1\"").arg(field));
        }
    }
    // pecas, temperatura and tipo may be left out and keep BoxRecord's defaults. A repeated field
    // simply overwrites the earlier one.
    if (!product || !label || !weight)
        throw ScriptError(line, QStringLiteral("caixa precisa de produto, etiqueta e peso"));
    return box;
}

int numberOf(const QString &text, int line, const QString &what)
{
    bool ok = false;
    const int n = text.toInt(&ok);
    // Negative numbers are rejected along with non-numbers, so "pausa -5" fails.
    if (!ok || n < 0)
        throw ScriptError(line, QStringLiteral("%1 \"%2\" não é um número inteiro").arg(what, text));
    return n;
}

}  // namespace

QList<ScriptStep> parseScript(const QString &text)
{
    QList<ScriptStep> steps;
    // Splitting on '\n' and then chopping a trailing '\r' accepts both LF and CRLF files.
    const QStringList lines = text.split(u'\n');
    for (int i = 0; i < lines.size(); ++i) {
        const int line = i + 1;
        QString raw = lines[i];
        if (raw.endsWith(u'\r'))
            raw.chop(1);
        const QString trimmed = raw.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(u'#'))
            continue;
        // Only the first space ends the command. The remaining words are split on single spaces
        // with empty parts skipped, so runs of spaces count as one.
        const qsizetype space = trimmed.indexOf(u' ');
        const QString command = trimmed.left(space < 0 ? trimmed.size() : space).toLower();
        const QString rest = space < 0 ? QString() : trimmed.mid(space + 1).trimmed();
        const QStringList words = rest.split(u' ', Qt::SkipEmptyParts);
        ScriptStep step;
        step.line = line;
        if (command == QLatin1String("caixa")) {
            step.kind = ScriptStep::Kind::Box;
            step.box = boxOf(words, line);
        } else if (command == QLatin1String("texto")) {
            step.kind = ScriptStep::Kind::Text;
            // texto uses the rest of the line as one text and keeps its inner spaces, unlike the
            // steps that work on words. An empty result is refused as well as a failed unescape.
            const auto unescaped = unescapeControls(rest);
            if (!unescaped || unescaped->isEmpty())
                throw ScriptError(line, QStringLiteral("texto vazio ou com escape inválido"));
            step.text = *unescaped;
        } else if (command == QLatin1String("falha")) {
            step.kind = ScriptStep::Kind::Fault;
            if (words.isEmpty())
                throw ScriptError(line, QStringLiteral("falha sem marca (como ERRO3)"));
            // Words are joined with single spaces and upper-cased, so "falha no   leido" gives "NO
            // LEIDO".
            step.text = words.join(u' ').toUpper();
        } else if (command == QLatin1String("pausa")) {
            step.kind = ScriptStep::Kind::Pause;
            if (words.size() != 1)
                throw ScriptError(line, QStringLiteral("pausa pede o tempo em milissegundos"));
            step.milliseconds = numberOf(words[0], line, QStringLiteral("pausa"));
        } else if (command == QLatin1String("espera")) {
            // espera takes exactly one word. Any other count leaves what empty, which falls to the
            // error below.
            const QString what = words.size() == 1 ? words[0].toLower() : QString();
            if (what == QLatin1String("resposta"))
                step.kind = ScriptStep::Kind::WaitReply;
            else if (what == QLatin1String("entrada"))
                step.kind = ScriptStep::Kind::WaitInput;
            else
                throw ScriptError(line, QStringLiteral("use \"espera resposta\" ou \"espera entrada\""));
        } else if (command == QLatin1String("ritmo")) {
            step.kind = ScriptStep::Kind::Pace;
            const auto pacing = words.size() == 1 ? pacingNamed(words[0]) : std::nullopt;
            if (!pacing)
                throw ScriptError(line, QStringLiteral("ritmo deve ser resposta, entrada ou livre"));
            step.pacing = *pacing;
        } else if (command == QLatin1String("balanca") || command == QStringLiteral("balança")) {
            step.kind = ScriptStep::Kind::Scale;
            const auto kg = words.size() == 1 ? weightNamed(words[0]) : std::nullopt;
            if (!kg)
                throw ScriptError(line, QStringLiteral("balança pede um peso em kg, como 10,250"));
            step.weight = *kg;
        } else if (command == QLatin1String("retira")) {
            step.kind = ScriptStep::Kind::Withdraw;
            if (!words.isEmpty())
                throw ScriptError(line, QStringLiteral("retira não leva argumentos"));
        } else {
            throw ScriptError(line, QStringLiteral("passo desconhecido \"%1\"").arg(command));
        }
        steps.append(step);
    }
    return steps;
}

QList<ScriptStep> readScript(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw ScriptError(0, QStringLiteral("roteiro %1 não pode ser lido: %2").arg(path, file.errorString()));
    return parseScript(QString::fromUtf8(file.readAll()));
}

}  // namespace korva::sim
