/* korva/wtclient.h: the OPC client library WTClient.so, as the station uses it to reach the
 * PLC of a conveyor line (write tag "DSR", identifier tag "DTR", data tags).
 *
 * The station loads the library at run time from the host executable's folder (dlopen) and
 * takes these eleven entry points by name. Our build of the library reaches the tag server
 * of the line simulator (korva-sim opc); another library with the same entry points and
 * types may be put in its place.
 *
 * Where the server is: the server name given to ConnectOPC
 *   "HOST:PORT"           the tag server at that address (the name is the address);
 *   any other name        the tag server at the address in the environment variable
 *                         KORVA_OPC_SERVER ("HOST:PORT"), which must carry that name;
 *   "opc.tcp://..."       an OPC UA server (not reachable with this build: fails).
 * The machine name is not used: the address says where the server runs.
 *
 * Handles are positive numbers; -1 means failure. Texts (names, text values) are 8-bit,
 * Windows-1252, zero-terminated. The calls may come from several threads; the library
 * serializes them. No call blocks longer than a few seconds on a silent server. After a
 * failed call LastOPCError() tells why: a helper of ours beyond the eleven, so look it up
 * with dlsym and do without it when another library lacks it.
 *
 * Results the station relies on: ConnectOPC's connection (-1 failure), AddOPCGroup's group,
 * NumberOfOPCItems' count, GetOPCItemName's buffer, AddOPCItem's item (-1 failure),
 * ReadOPCItem's value, time stamp and quality (a failed read leaves the value empty and the
 * quality OPC_QUALITY_BAD), ConvertFileTimeToVBDate's date. The int32_t results of the other
 * calls (0 done, -1 failed) are extra information the station may ignore. */
#ifndef KORVA_WTCLIENT_H
#define KORVA_WTCLIENT_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#ifdef WTCLIENT_BUILD
#define WTCLIENT_EXPORT __attribute__((visibility("default")))
#else
#define WTCLIENT_EXPORT
#endif

/* What an OpcVariant holds. */
enum OpcVariantKind {
    OPC_VARIANT_EMPTY = 0,   /* nothing (a tag without value, a failed read) */
    OPC_VARIANT_INTEGER = 1, /* `integer` */
    OPC_VARIANT_REAL = 2,    /* `real` */
    OPC_VARIANT_TEXT = 3     /* `text` */
};

#define OPC_VARIANT_TEXT_SIZE 256

/* A tag value passed in and out without allocation: the caller owns the struct. */
typedef struct OpcVariant {
    int32_t kind; /* an OpcVariantKind */
    int64_t integer;
    double real;
    char text[OPC_VARIANT_TEXT_SIZE]; /* zero-terminated; longer texts are cut */
} OpcVariant;

/* A time stamp: 100-nanosecond intervals since 1 January 1601, UTC, in two halves. */
typedef struct OpcFileTime {
    uint32_t low;
    uint32_t high;
} OpcFileTime;

/* Quality of a read value. */
#define OPC_QUALITY_GOOD 192
#define OPC_QUALITY_BAD 0

/* Connects to an OPC server (see above for the name). `flags` (-1 when the caller buffers
 * its reads) is accepted and not used. Returns the connection, or -1. */
WTCLIENT_EXPORT int32_t ConnectOPC(const char *machineName, const char *serverName, int32_t flags);
/* Adds a group to a connection; the update rate and dead band are accepted and not used.
 * Returns the group, or -1. */
WTCLIENT_EXPORT int32_t AddOPCGroup(int32_t connection, const char *groupName, int32_t *updateRate, float *deadBand);
/* The number of items (tags) the server offers; 0 on failure. */
WTCLIENT_EXPORT int32_t NumberOfOPCItems(int32_t connection);
/* Copies the name of the item at `index` (from 0) into `buffer` (at most size - 1
 * characters and a zero). An index outside the list leaves an empty name and returns -1. */
WTCLIENT_EXPORT int32_t GetOPCItemName(int32_t connection, int32_t index, char *buffer, int32_t size);
/* Adds an item of the server to a group. Returns the item, or -1 when the server has no
 * such item. */
WTCLIENT_EXPORT int32_t AddOPCItem(int32_t connection, int32_t group, const char *itemName);
/* Reads an item from the server (never from a cache): its value, the time of its last
 * change and its quality. Any pointer may be NULL. */
WTCLIENT_EXPORT int32_t ReadOPCItem(int32_t connection, int32_t group, int32_t item, OpcVariant *value,
                                    OpcFileTime *timeStamp, int32_t *quality);
/* Converts a time stamp into a date as day count since 30 December 1899 with the time of
 * day as fraction, in the local time of this machine. */
WTCLIENT_EXPORT int32_t ConvertFileTimeToVBDate(const OpcFileTime *timeStamp, double *date);
/* Writes a value to an item; the server converts it to the item's own type (the text "1"
 * to an integer item). `reserved` must be 0. */
WTCLIENT_EXPORT int32_t WriteOPCItem(int32_t connection, int32_t group, int32_t item, const OpcVariant *value,
                                     int32_t reserved);
/* Removes an item, a group (with its items) and a connection (with its groups). Unknown
 * handles are ignored (-1), so a second removal does nothing. */
WTCLIENT_EXPORT int32_t RemoveOPCItem(int32_t connection, int32_t group, int32_t item);
WTCLIENT_EXPORT int32_t RemoveOPCGroup(int32_t connection, int32_t group);
WTCLIENT_EXPORT int32_t DisconnectOPC(int32_t connection);

/* Why the last call made on this thread failed (UTF-8, Portuguese); "" after a success. */
WTCLIENT_EXPORT const char *LastOPCError(void);

/* Types of the entry points, for dlsym. */
typedef int32_t (*ConnectOPCFn)(const char *, const char *, int32_t);
typedef int32_t (*AddOPCGroupFn)(int32_t, const char *, int32_t *, float *);
typedef int32_t (*NumberOfOPCItemsFn)(int32_t);
typedef int32_t (*GetOPCItemNameFn)(int32_t, int32_t, char *, int32_t);
typedef int32_t (*AddOPCItemFn)(int32_t, int32_t, const char *);
typedef int32_t (*ReadOPCItemFn)(int32_t, int32_t, int32_t, OpcVariant *, OpcFileTime *, int32_t *);
typedef int32_t (*ConvertFileTimeToVBDateFn)(const OpcFileTime *, double *);
typedef int32_t (*WriteOPCItemFn)(int32_t, int32_t, int32_t, const OpcVariant *, int32_t);
typedef int32_t (*RemoveOPCItemFn)(int32_t, int32_t, int32_t);
typedef int32_t (*RemoveOPCGroupFn)(int32_t, int32_t);
typedef int32_t (*DisconnectOPCFn)(int32_t);
typedef const char *(*LastOPCErrorFn)(void);

#ifdef __cplusplus
}
#endif

#endif
