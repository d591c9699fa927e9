#pragma once
// The demo plant's automated lines: one line per conveyor vendor, each wired to the address
// its korva-sim simulator uses by default, the users allowed on them, the OPC names of the
// PLC of station ESTAC01, and pre-labels the simulators' boxes can carry.

#include "platform/db/connection.h"

namespace korva::hostdb {

/// Descriptions of the demo's automated lines, one per vendor.
inline constexpr const char *kDemoLinhaAplipack = "Esteira Aplipack";
inline constexpr const char *kDemoLinhaTorfresma = "Esteira Torfresma";
inline constexpr const char *kDemoLinhaWR = "Esteira WR Automação";
inline constexpr const char *kDemoLinhaAsuan = "Esteira Asuan (CLP)";
inline constexpr const char *kDemoLinhaSerial = "Balança e leitor serial";
/// The pre-labels of each line: numbers from the line's first to 29 after it; the Aplipack
/// line's carry the number as their 7-character label id ("0000101").
inline constexpr int kDemoPreEtiquetasPorLinha = 30;

/// Adds the automated lines to a database that holds the host schema and the demo devices
/// (inside the caller's transaction).
void fillDemoAutomation(db::Connection &connection);

/// The first pre-label number of a demo line.
int primeiraPreEtiquetaDemo(db::Connection &connection, const QString &descricaoLinha);

}  // namespace korva::hostdb
