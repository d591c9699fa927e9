#pragma once
// HandOffFields: the station window's fields that its device events and its reading thread
// share (the raw texts each device delivered, the last controller text processed, the run's
// error and restart flags, the inspection number), under one lock. A reading thread that
// waits for a text sleeps on a condition that every change signals, and wakes as well when
// its stop is requested: a waiting station uses no processor and still reacts at once.
//
//   fields.alterar([&](Campos &c) { c.vRetornossServerAutomatizacao = texto; });   // UI thread
//   fields.aguardar(stop, [](const Campos &c) { return !c.vRetornoComPortLeitor.trimmed().isEmpty(); });

#include <QString>
#include <QStringList>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <stop_token>

namespace korva::automation {

class HandOffFields {
public:
    struct Campos {
        bool vErroThread = false;
        bool vReiniciaThread = false;
        QString vRetornoComPortLeitor;
        QString vRetornoComPortBalanca;
        QString vRetornossClientBalanca;
        QString vRetornossClientAutomatizacao;
        QString vRetornossServerAutomatizacao;
        QString vControleValor;
        QString codigoSIF;
        // Counts of the scale's deliveries (serial packets and network reads): the weighing
        // window reads the scale again each time one arrives, even when its text repeats.
        std::uint64_t chegadasBalanca = 0;
        // Controller texts received and not taken yet by the reading thread, oldest first:
        // two texts that arrive together are both read (the field keeps the last one).
        QStringList textosCliente;
        QStringList textosServidor;
    };
    using Clock = std::chrono::steady_clock;

    /// Reads under the lock.
    template <typename Leitura>
    auto ler(Leitura leitura) const
    {
        std::lock_guard lock(mutex_);
        return leitura(campos_);
    }
    /// Changes under the lock and wakes every waiting thread.
    template <typename Alteracao>
    void alterar(Alteracao alteracao)
    {
        {
            std::lock_guard lock(mutex_);
            alteracao(campos_);
        }
        mudou_.notify_all();
    }
    /// Sleeps until the condition holds (checked under the lock at once and after each
    /// change; it may take what it waited for out of the fields); false when the stop was
    /// requested first.
    template <typename Condicao>
    bool aguardar(std::stop_token parar, Condicao condicao)
    {
        std::unique_lock lock(mutex_);
        return mudou_.wait(lock, parar, [&] { return condicao(campos_); });
    }
    /// The same with a deadline: false also when it passed first.
    template <typename Condicao>
    bool aguardarAte(std::stop_token parar, Clock::time_point limite, Condicao condicao)
    {
        std::unique_lock lock(mutex_);
        return mudou_.wait_until(lock, parar, limite, [&] { return condicao(campos_); });
    }
    /// Sleeps for the time, or less when the stop is requested; false then.
    bool pausar(std::stop_token parar, std::chrono::milliseconds tempo);

    // Shorthands for single fields.
    bool erroThread() const { return ler([](const Campos &c) { return c.vErroThread; }); }
    bool reiniciaThread() const { return ler([](const Campos &c) { return c.vReiniciaThread; }); }
    QString controleValor() const { return ler([](const Campos &c) { return c.vControleValor; }); }

private:
    mutable std::mutex mutex_;
    std::condition_variable_any mudou_;
    Campos campos_;
};

}  // namespace korva::automation
