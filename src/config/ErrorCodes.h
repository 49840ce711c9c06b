#pragma once
// The codes of the numbered error boxes, each shown after the configured message text, with what
// each means. The README's table for players says the same in their words.
#include <QString>

namespace vantel {

enum class ErrorCode {
    ConfigFetch = 10001,         // no mirror delivered a valid configuration
    UpdateNotDownloaded = 10002, // the update could not be downloaded
    RunningMissing = 10003,      // the running launcher's file was gone, so it was not kept
    NotPutInPlace = 10004,       // the new launcher could not be put in place
    DownloadMissing = 10005,     // the downloaded launcher was gone or no longer the checked file
    OldNotDeleted = 10006,       // the previous launcher's file could not be deleted
    RedrawTimer = 10007,         // the update layer's redraw timer could not start
    NoUpdateSession = 10008,     // the update's download could not be set up
    NoUpdateThread = 10009,      // the update's download could not be started
    BadSignature = 10010,        // the download failed its size, checksum or signature check
    InstallFolder = 10011,       // the launcher's own folder cannot take a new file
};

// The text of a code as the box shows it: "err10001".
inline QString ErrorCodeText(ErrorCode code) {
    return QStringLiteral("err%1").arg(int(code));
}

} // namespace vantel
