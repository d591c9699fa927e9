// The C entry points of libkorvaproducao.so. Each runs its routine and keeps the text of a
// failure for KorvaLastFailure(): no exception leaves the library.
#include "host/U_Datamodule_Library.h"
#include "host/window_registry.h"
#include "korva/host.h"
#include "library/library_contents.h"
#include "platform/core/failure_handler.h"

#include <string>

namespace {

// Entry points are called on the host's user-interface thread only.
std::string lastFailure;
// Holds the text that KorvaWindowClasses returns. The pointer handed out refers to it until the
// next call rewrites it.
std::string windowClasses;
// Set only after registerLibraryContents returns, so a registration that throws is tried again by
// the next entry point.
bool contentsRegistered = false;
// Set only when LibExit returns normally. From then on every entry point, LibExit included, fails
// with the message below.
bool exited = false;

template <typename Body>
void entryPoint(Body &&body) noexcept
{
    // Cleared on each entry, so KorvaLastFailure reports only the latest call and is empty after a
    // success or an Abort.
    lastFailure.clear();
    try {
        if (exited) {
            throw korva::Failure(QStringLiteral("A biblioteca já foi finalizada (LibExit): nenhuma chamada além de "
                                                "descarregá-la pode seguir."));
        }
        if (!contentsRegistered) {
            korva::registerLibraryContents();
            contentsRegistered = true;
        }
        body();
    } catch (const korva::Abort &) {
        // Ended quietly after its own message.
    } catch (...) {
        lastFailure = korva::failureMessage(std::current_exception()).toStdString();
        // The fallback text keeps a failure from looking like a success to a caller that tests for
        // an empty string.
        if (lastFailure.empty())
            lastFailure = "Falha sem mensagem.";
    }
}

// Only the low byte counts: 0x100 is not modal, 0x101 is.
bool modalFlag(int32_t value)
{
    return (value & 0xFF) != 0;
}

}  // namespace

extern "C" {

KORVA_EXPORT void DBSync(int32_t, const KorvaSession *session, int32_t)
{
    entryPoint([&] { korva::DBSync(session); });
}

KORVA_EXPORT void Ex_F_LinhaProducao(int32_t, int32_t modal, int32_t)
{
    entryPoint([&] { korva::Ex_F_LinhaProducao(modalFlag(modal)); });
}

KORVA_EXPORT void Ex_F_ProducaoAutomatizada(int32_t, int32_t modal, int32_t)
{
    entryPoint([&] { korva::Ex_F_ProducaoAutomatizada(modalFlag(modal)); });
}

KORVA_EXPORT void LibExit(int32_t, int32_t, int32_t)
{
    entryPoint([] {
        korva::LibExit();
        exited = true;
    });
}

KORVA_EXPORT void KorvaOpenWindow(const char *className, int32_t modal)
{
    entryPoint([&] {
        if (!className || !*className)
            throw korva::Failure(QStringLiteral("KorvaOpenWindow: falta o nome da classe da janela."));
        korva::showRegisteredWindow(QString::fromUtf8(className), modalFlag(modal));
    });
}

KORVA_EXPORT const char *KorvaWindowClasses(void)
{
    // Cleared first, so a failing call returns an empty list.
    windowClasses.clear();
    entryPoint([] { windowClasses = korva::WindowRegistry::classNames().join(u'\n').toStdString(); });
    return windowClasses.c_str();
}

KORVA_EXPORT const char *KorvaLastFailure(void)
{
    return lastFailure.c_str();
}

}  // extern "C"
