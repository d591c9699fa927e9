#pragma once
// OpcClientLibrary: the OPC client library of an "Asuan" line (WTClient.so), loaded at run
// time from a folder (the host executable's) with its eleven entry points. Every call into
// it goes through one lock, whichever thread makes it: the reading thread reads the tags,
// the user-interface thread writes the handshake tags.

#include "korva/wtclient.h"

#include <QString>

#include <mutex>

namespace korva::automation {

class OpcClientLibrary {
public:
    OpcClientLibrary() = default;
    ~OpcClientLibrary();
    OpcClientLibrary(const OpcClientLibrary &) = delete;
    OpcClientLibrary &operator=(const OpcClientLibrary &) = delete;

    /// The file name of the library.
    static QString nomeArquivo();
    /// Loads the library from the folder and takes its eleven entry points. Throws
    /// korva::Failure: "Ocorreu uma falha na carga da biblioteca dinâmica "WTClient.so"!"
    /// when the file is missing, the loader's message when it cannot be loaded or lacks an
    /// entry point.
    void carregar(const QString &pasta);
    bool carregada() const { return handle_ != nullptr; }

    // The entry points, each under the lock. Before carregar() they fail (-1, empty value).
    int32_t ConnectOPC(const char *maquina, const char *servidor, int32_t flags);
    int32_t AddOPCGroup(int32_t conexao, const char *grupo, int32_t *taxa, float *banda);
    int32_t NumberOfOPCItems(int32_t conexao);
    int32_t GetOPCItemName(int32_t conexao, int32_t indice, char *nome, int32_t tamanho);
    int32_t AddOPCItem(int32_t conexao, int32_t grupo, const char *item);
    int32_t ReadOPCItem(int32_t conexao, int32_t grupo, int32_t item, OpcVariant *valor, OpcFileTime *momento,
                        int32_t *qualidade);
    int32_t ConvertFileTimeToVBDate(const OpcFileTime *momento, double *data);
    int32_t WriteOPCItem(int32_t conexao, int32_t grupo, int32_t item, const OpcVariant *valor, int32_t reservado);
    int32_t RemoveOPCItem(int32_t conexao, int32_t grupo, int32_t item);
    int32_t RemoveOPCGroup(int32_t conexao, int32_t grupo);
    int32_t DisconnectOPC(int32_t conexao);
    /// Why the last call on this thread failed, when the library tells (ours does); empty
    /// otherwise.
    QString ultimoErro();

private:
    template <typename Fn, typename... Args>
    int32_t chamar(Fn fn, Args... args)
    {
        std::lock_guard lock(trava_);
        return fn ? fn(args...) : -1;
    }

    std::mutex trava_;
    void *handle_ = nullptr;
    ConnectOPCFn connect_ = nullptr;
    AddOPCGroupFn addGroup_ = nullptr;
    NumberOfOPCItemsFn numberOfItems_ = nullptr;
    GetOPCItemNameFn itemName_ = nullptr;
    AddOPCItemFn addItem_ = nullptr;
    ReadOPCItemFn read_ = nullptr;
    ConvertFileTimeToVBDateFn convertTime_ = nullptr;
    WriteOPCItemFn write_ = nullptr;
    RemoveOPCItemFn removeItem_ = nullptr;
    RemoveOPCGroupFn removeGroup_ = nullptr;
    DisconnectOPCFn disconnect_ = nullptr;
    LastOPCErrorFn lastError_ = nullptr;
};

}  // namespace korva::automation
