/*
 * Loads the OPC client shared library WTClient.so from a given folder with dlopen and resolves its
 * eleven entry points into function pointers. The symbol names are derived from their decorated
 * forms. Each public method forwards to its pointer through chamar. NumberOfOPCItems and
 * ultimoErro instead lock trava_ themselves and return 0 or an empty text when the pointer is
 * null. carregar must succeed before the calls can reach the library, and the destructor closes
 * the handle.
 */
#include "automation/opc_client_library.h"

#include "platform/core/failure_handler.h"

#include <QDir>
#include <QFileInfo>

#include <dlfcn.h>

namespace korva::automation {

namespace {

// The entry points as the system names them (decorated: "_Name@argument bytes"); on Linux
// the library exports the plain names.
QByteArray nomeExportado(const char *decorado)
{
    // Example: "_ConnectOPC@12" loses its leading underscore and then everything from '@', giving
    // "ConnectOPC". A name without '@' is kept whole.
    QByteArray nome(decorado);
    if (nome.startsWith('_'))
        nome.remove(0, 1);
    const qsizetype arroba = nome.indexOf('@');
    return arroba < 0 ? nome : nome.left(arroba);
}

}  // namespace

OpcClientLibrary::~OpcClientLibrary()
{
    if (handle_)
        dlclose(handle_);
}

QString OpcClientLibrary::nomeArquivo()
{
    return QStringLiteral("WTClient.so");
}

void OpcClientLibrary::carregar(const QString &pasta)
{
    // A library already loaded is kept, so repeated calls are no-ops.
    if (handle_)
        return;
    const QString caminho = QDir(pasta).filePath(nomeArquivo());
    // A missing file is reported by the file name alone, without the folder.
    if (!QFileInfo::exists(caminho))
        throw Failure(QStringLiteral("Ocorreu uma falha na carga da biblioteca dinâmica \"%1\"!").arg(nomeArquivo()));
    // RTLD_NOW resolves all of the library's references now, so unresolved dependencies fail here.
    // RTLD_LOCAL keeps its symbols out of the process-wide namespace.
    void *handle = dlopen(QFile::encodeName(caminho).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        throw Failure(QString::fromLocal8Bit(dlerror()));

    auto tomar = [&](const char *decorado, auto &destino) {
        const QByteArray nome = nomeExportado(decorado);
        void *simbolo = dlsym(handle, nome.constData());
        // On a missing entry point the handle is closed before throwing, and handle_ stays null,
        // so carregar can be called again.
        if (!simbolo) {
            const QString mensagem = QString::fromLocal8Bit(dlerror());
            dlclose(handle);
            throw Failure(mensagem);
        }
        destino = reinterpret_cast<std::remove_reference_t<decltype(destino)>>(simbolo);
    };
    tomar("_ConnectOPC@12", connect_);
    tomar("_AddOPCGroup@16", addGroup_);
    tomar("_NumberOfOPCItems@4", numberOfItems_);
    tomar("_GetOPCItemName@16", itemName_);
    tomar("_AddOPCItem@12", addItem_);
    tomar("_ReadOPCItem@24", read_);
    tomar("_ConvertFileTimeToVBDate@8", convertTime_);
    tomar("_WriteOPCItem@20", write_);
    tomar("_RemoveOPCItem@12", removeItem_);
    tomar("_RemoveOPCGroup@8", removeGroup_);
    tomar("_DisconnectOPC@4", disconnect_);
    // Beyond the eleven: another library may lack it.
    lastError_ = reinterpret_cast<LastOPCErrorFn>(dlsym(handle, "LastOPCError"));
    // handle_ is set only after all eleven required symbols resolved, which is what marks the
    // library as loaded.
    handle_ = handle;
}

int32_t OpcClientLibrary::ConnectOPC(const char *maquina, const char *servidor, int32_t flags)
{
    return chamar(connect_, maquina, servidor, flags);
}

int32_t OpcClientLibrary::AddOPCGroup(int32_t conexao, const char *grupo, int32_t *taxa, float *banda)
{
    return chamar(addGroup_, conexao, grupo, taxa, banda);
}

int32_t OpcClientLibrary::NumberOfOPCItems(int32_t conexao)
{
    std::lock_guard lock(trava_);
    return numberOfItems_ ? numberOfItems_(conexao) : 0;
}

int32_t OpcClientLibrary::GetOPCItemName(int32_t conexao, int32_t indice, char *nome, int32_t tamanho)
{
    return chamar(itemName_, conexao, indice, nome, tamanho);
}

int32_t OpcClientLibrary::AddOPCItem(int32_t conexao, int32_t grupo, const char *item)
{
    return chamar(addItem_, conexao, grupo, item);
}

int32_t OpcClientLibrary::ReadOPCItem(int32_t conexao, int32_t grupo, int32_t item, OpcVariant *valor,
                                      OpcFileTime *momento, int32_t *qualidade)
{
    // The outputs are preset to an empty value and bad quality, so they hold these unless the
    // library call writes them.
    if (valor)
        *valor = OpcVariant{};
    if (qualidade)
        *qualidade = OPC_QUALITY_BAD;
    return chamar(read_, conexao, grupo, item, valor, momento, qualidade);
}

int32_t OpcClientLibrary::ConvertFileTimeToVBDate(const OpcFileTime *momento, double *data)
{
    return chamar(convertTime_, momento, data);
}

int32_t OpcClientLibrary::WriteOPCItem(int32_t conexao, int32_t grupo, int32_t item, const OpcVariant *valor,
                                       int32_t reservado)
{
    return chamar(write_, conexao, grupo, item, valor, reservado);
}

int32_t OpcClientLibrary::RemoveOPCItem(int32_t conexao, int32_t grupo, int32_t item)
{
    return chamar(removeItem_, conexao, grupo, item);
}

int32_t OpcClientLibrary::RemoveOPCGroup(int32_t conexao, int32_t grupo)
{
    return chamar(removeGroup_, conexao, grupo);
}

int32_t OpcClientLibrary::DisconnectOPC(int32_t conexao)
{
    return chamar(disconnect_, conexao);
}

QString OpcClientLibrary::ultimoErro()
{
    std::lock_guard lock(trava_);
    // The library's error text is read as UTF-8.
    return lastError_ ? QString::fromUtf8(lastError_()) : QString();
}

}  // namespace korva::automation
