/* korva/host.h: the boundary between the plant's ERP (the host) and the production-floor
 * library libkorvaproducao.so.
 *
 * Calling order: load the library, DBSync once with the host's database session, the
 * window entry points as often as the user asks, LibExit, then unload. The host creates its
 * QApplication before the first call and makes every call on its thread. No C++ exception
 * leaves an entry point: after each call KorvaLastFailure() is empty when the call
 * succeeded, and otherwise holds the failure's text. Windows opened without waiting stay
 * open after the call returns and live on the host's event loop: do not unload the library
 * while one is open. */
#ifndef KORVA_HOST_H
#define KORVA_HOST_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define KORVA_EXPORT __attribute__((visibility("default")))

/* The database backend a session belongs to. */
enum KorvaBackend {
    KORVA_BACKEND_SQLITE = 1,     /* connection: sqlite3 * */
    KORVA_BACKEND_POSTGRESQL = 2, /* connection: PGconn * */
    KORVA_BACKEND_ODBC = 3        /* connection: SQLHDBC */
};

/* The host's database session, lent to the library. The library runs its statements on
 * `connection` and never closes it; it opens connections of its own from
 * `connectionString` for its worker threads. */
typedef struct KorvaSession {
    uint32_t size;                /* sizeof(KorvaSession) */
    int32_t backend;              /* a KorvaBackend */
    void *connection;             /* the backend's native connection */
    const char *connectionString; /* UTF-8; may be NULL when the connection tells where it leads */
} KorvaSession;

/* Binds the library to the host's session: takes over the parameters the host left in
 * korva.korva_session (rows named "*BDE*" + key, deleted there), installs the error dialog
 * for failures in the library's windows and selects the language (key LANGUAGE, 1 to 3).
 * May be called again to bind anew. The first and third arguments are ignored. */
KORVA_EXPORT void DBSync(int32_t reserved1, const KorvaSession *session, int32_t reserved3);

/* Open the production line list window and the automated production window. Only the
 * low byte of `modal` counts: 0 shows the window and returns at once, anything else
 * returns when the window is closed. The other arguments are ignored. */
KORVA_EXPORT void Ex_F_LinhaProducao(int32_t reserved1, int32_t modal, int32_t reserved3);
KORVA_EXPORT void Ex_F_ProducaoAutomatizada(int32_t reserved1, int32_t modal, int32_t reserved3);

/* Frees the library's global objects. No entry point but unloading may follow. */
KORVA_EXPORT void LibExit(int32_t reserved1, int32_t reserved2, int32_t reserved3);

/* Beyond the host boundary: the windows of the library by their class names, for tools
 * and demos. KorvaWindowClasses() lists the classes this build can open, one name per line
 * (UTF-8, sorted), valid until the next call into the library; KorvaOpenWindow() opens one
 * as the window entry points open theirs (`modal` as above). */
KORVA_EXPORT const char *KorvaWindowClasses(void);
KORVA_EXPORT void KorvaOpenWindow(const char *className, int32_t modal);

/* The text (UTF-8) of the failure of the last call, "" when it succeeded. Valid until the
 * next call into the library. */
KORVA_EXPORT const char *KorvaLastFailure(void);

#ifdef __cplusplus
}
#endif

#endif /* KORVA_HOST_H */
