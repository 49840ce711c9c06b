// vantel-sign: the publisher's tool for signed launcher updates.
//
//   vantel-sign keygen <dir>           make <dir>/update.pub and <dir>/update.key; refused when
//                                      either name is taken, so no key is ever replaced
//   vantel-sign sign <key-file> <file> write <file>.sig, the raw 64-byte Ed25519 signature
//   vantel-sign verify <pub-file> <file>
//   vantel-sign release <key-file> <mirror-folder> [--expires-in DAYS]
//                                      bind the folder's vantel_cfg.xml to the folder's vantel
//                                      and sign both: vantel_cfg.xml.sig and vantel.sig; a
//                                      document the launcher would not use is refused
//
// Keys are stored as hexadecimal text on one line: 64 digits for the public key (the form the
// launcher's build option takes), 128 for the secret key. The secret key file is readable by
// its owner only from the moment it exists. Every output is written to a new temporary file in
// its folder and renamed into place (a key is linked into place, so that none is ever
// replaced); an output path that is a symbolic link is refused.
#include "config/ReleaseElement.h"
#include "config/RemoteConfig.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <QByteArray>
#include <QString>
#include <sodium.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string ToHex(const unsigned char* data, size_t size) {
    std::string hex(size * 2 + 1, '\0');
    sodium_bin2hex(hex.data(), hex.size(), data, size);
    hex.pop_back();
    return hex;
}

std::optional<std::vector<unsigned char>> ReadHexFile(const fs::path& path, size_t bytes) {
    std::ifstream in(path);
    std::string text;
    if (!in || !std::getline(in, text))
        return std::nullopt;
    while (!text.empty() && (text.back() == '\r' || text.back() == ' '))
        text.pop_back();
    std::vector<unsigned char> out(bytes);
    size_t length = 0;
    if (text.size() != bytes * 2 ||
        sodium_hex2bin(out.data(), out.size(), text.c_str(), text.size(), nullptr, &length,
                       nullptr) != 0 ||
        length != bytes)
        return std::nullopt;
    return out;
}

std::optional<std::vector<unsigned char>> ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
}

enum class Existing { Replace, Keep };

// Writes data to path in one step: a new temporary in the same folder (O_CREAT | O_EXCL, mode
// 0600 from the start, so neither a planted link nor a moment of wider rights), flushed, given
// its final mode and renamed over path. A link at path is refused rather than replaced. With
// Existing::Keep the temporary is hard-linked in under path instead, which fails when anything
// at all is there by then, so not even a race makes it replace a file.
[[nodiscard]] bool WriteAtomically(const fs::path& path, const std::string& data, mode_t mode,
                                   Existing onExisting = Existing::Replace) {
    struct stat existing {};
    if (::lstat(path.c_str(), &existing) == 0 && S_ISLNK(existing.st_mode)) {
        std::cerr << "vantel-sign: " << path << " is a symbolic link; not writing through it\n";
        return false;
    }
    const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
    std::string temporary = (folder / ("." + path.filename().string() + ".XXXXXX")).string();
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0)
        return false;
    bool ok = true;
    for (size_t done = 0; ok && done < data.size();) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        ok = n > 0;
        done += ok ? size_t(n) : 0;
    }
    ok = ok && ::fchmod(fd, mode) == 0 && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    if (ok && onExisting == Existing::Replace)
        ok = std::rename(temporary.c_str(), path.c_str()) == 0;
    else if (ok)
        ok = ::link(temporary.c_str(), path.c_str()) == 0;
    if (!ok || onExisting == Existing::Keep)
        std::remove(temporary.c_str());
    if (!ok)
        return false;
    if (const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

// Makes a key pair in dir, and only where neither file's name is taken (by a file, a folder or
// a link, dangling or not). Launchers in the field trust the public half of the pair they were
// built with: a replaced secret key could never sign for them again, and a new pair beside a
// lone old file would not match it. A complete pair is refused too; whoever means to keep one
// checks for it before calling.
int KeyGen(const fs::path& dir) {
    const fs::path key = dir / "update.key";
    const fs::path pub = dir / "update.pub";
    for (const fs::path& path : {key, pub}) {
        struct stat existing {};
        if (::lstat(path.c_str(), &existing) == 0) {
            std::cerr << "vantel-sign: " << path
                      << " already exists; keygen never replaces a key (to make a new pair, "
                         "name a new folder)\n";
            return 1;
        }
        if (errno != ENOENT) {
            std::cerr << "vantel-sign: cannot look at " << path << ": " << std::strerror(errno)
                      << '\n';
            return 1;
        }
    }
    std::error_code error;
    fs::create_directories(dir, error);
    unsigned char pk[crypto_sign_PUBLICKEYBYTES];
    unsigned char sk[crypto_sign_SECRETKEYBYTES];
    crypto_sign_keypair(pk, sk);
    const bool keyWritten = WriteAtomically(key, ToHex(sk, sizeof sk) + '\n', 0600, Existing::Keep);
    sodium_memzero(sk, sizeof sk);
    if (!keyWritten) {
        std::cerr << "vantel-sign: cannot write " << key << '\n';
        return 1;
    }
    if (!WriteAtomically(pub, ToHex(pk, sizeof pk) + '\n', 0644, Existing::Keep)) {
        // The secret key was made a moment ago and nothing trusts it yet: a pair or nothing.
        std::remove(key.c_str());
        std::cerr << "vantel-sign: cannot write " << pub << '\n';
        return 1;
    }
    return 0;
}

int Sign(const fs::path& keyFile, const fs::path& file) {
    auto sk = ReadHexFile(keyFile, crypto_sign_SECRETKEYBYTES);
    if (!sk) {
        std::cerr << "vantel-sign: " << keyFile << " holds no secret key\n";
        return 1;
    }
    auto data = ReadFile(file);
    if (!data) {
        std::cerr << "vantel-sign: cannot read " << file << '\n';
        return 1;
    }
    unsigned char sig[crypto_sign_BYTES];
    crypto_sign_detached(sig, nullptr, data->data(), data->size(), sk->data());
    sodium_memzero(sk->data(), sk->size());
    if (!WriteAtomically(file.string() + ".sig",
                         std::string(reinterpret_cast<const char*>(sig), sizeof sig), 0644)) {
        std::cerr << "vantel-sign: cannot write " << file << ".sig\n";
        return 1;
    }
    return 0;
}

int Verify(const fs::path& pubFile, const fs::path& file) {
    auto pk = ReadHexFile(pubFile, crypto_sign_PUBLICKEYBYTES);
    auto data = ReadFile(file);
    auto sig = ReadFile(file.string() + ".sig");
    if (!pk || !data || !sig || sig->size() != crypto_sign_BYTES) {
        std::cerr << "vantel-sign: missing key, file or signature\n";
        return 1;
    }
    if (crypto_sign_verify_detached(sig->data(), data->data(), data->size(), pk->data()) != 0) {
        std::cerr << "vantel-sign: the signature does not match\n";
        return 1;
    }
    std::cout << "good signature\n";
    return 0;
}

[[nodiscard]] std::string Signature(const void* data, size_t size,
                                    const std::vector<unsigned char>& sk) {
    unsigned char sig[crypto_sign_BYTES];
    crypto_sign_detached(sig, nullptr, static_cast<const unsigned char*>(data), size, sk.data());
    return std::string(reinterpret_cast<const char*>(sig), sizeof sig);
}

[[nodiscard]] QByteArray AsBytes(const std::vector<unsigned char>& bytes) {
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
}

// Why the launcher would not use document; empty when it would.
[[nodiscard]] std::string Unusable(const fs::path& config, const QByteArray& document,
                                   std::optional<vantel::VantelRelease>& release) {
    vantel::RemoteConfigValues scratch;
    QString offeredVersion;
    switch (vantel::ReadDownloadedConfigDocument(document, scratch, offeredVersion, &release)) {
    case vantel::DownloadedConfigResult::Read:
        return {};
    case vantel::DownloadedConfigResult::NoOfficeNet:
        return "the launcher would not use " + config.string() +
               ": it has no root element holding an OfficeNet element";
    case vantel::DownloadedConfigResult::Unreadable:
        break;
    }
    return "the launcher cannot read " + config.string() + ": it is not well-formed, larger than " +
           std::to_string(vantel::kMaxDownloadedConfigBytes) +
           " bytes, or its VantelRelease element is not one the launcher accepts";
}

// The end of the summary line: when the document stops being accepted, in UTC and in seconds
// since the epoch as the element holds it, or that it never does (and can then be replayed to
// a launcher for as long as no later release has reached it).
[[nodiscard]] std::string Expiry(const std::optional<int64_t>& expires) {
    if (!expires)
        return "no expiry";
    const auto at = std::time_t(*expires);
    std::tm utc{};
    char date[32] = "?";
    if (::gmtime_r(&at, &utc))
        std::strftime(date, sizeof date, "%Y-%m-%d %H:%M:%S", &utc);
    return "expires " + std::string(date) + " UTC (" + std::to_string(*expires) + ")";
}

// Binds the mirror's configuration to its executable and signs both. The serial is the time of
// signing in seconds, and always above the serial the launcher reads from the document now, so
// that launchers that accepted that document accept this one and never that one again. Nothing
// is written unless the launcher reads the edited document as exactly the release made here.
int Release(const fs::path& keyFile, const fs::path& mirror, std::optional<long> expiresInDays) {
    const fs::path executable = mirror / "vantel";
    const fs::path config = mirror / "vantel_cfg.xml";
    const auto program = ReadFile(executable);
    const auto document = ReadFile(config);
    if (!program || !document) {
        std::cerr << "vantel-sign: " << mirror << " needs vantel and vantel_cfg.xml\n";
        return 1;
    }
    const QByteArray text = AsBytes(*document);
    std::optional<vantel::VantelRelease> previous;
    if (const std::string why = Unusable(config, text, previous); !why.empty()) {
        std::cerr << "vantel-sign: " << why << "; nothing was written\n";
        return 1;
    }
    if (previous && previous->serial == UINT64_MAX) {
        std::cerr << "vantel-sign: the serial in " << config
                  << " is the largest there is; no later release can follow it\n";
        return 1;
    }
    unsigned char digest[crypto_hash_sha256_BYTES];
    crypto_hash_sha256(digest, program->data(), program->size());
    const auto now = uint64_t(std::time(nullptr));
    const vantel::VantelRelease release{
        .serial = std::max(now, previous ? previous->serial + 1 : 0),
        .size = program->size(),
        .sha256 = QByteArray(reinterpret_cast<const char*>(digest), sizeof digest),
        .expires =
            expiresInDays ? std::optional(int64_t(now) + *expiresInDays * 86400) : std::nullopt};
    const auto released = vantel::WithRelease(text, release);
    if (!released) {
        std::cerr << "vantel-sign: the launcher would not read the release back from the edited "
                  << config << "; nothing was written\n";
        return 1;
    }

    auto sk = ReadHexFile(keyFile, crypto_sign_SECRETKEYBYTES);
    if (!sk) {
        std::cerr << "vantel-sign: " << keyFile << " holds no secret key\n";
        return 1;
    }
    const std::string programSignature = Signature(program->data(), program->size(), *sk);
    const std::string configSignature =
        Signature(released->constData(), size_t(released->size()), *sk);
    sodium_memzero(sk->data(), sk->size());
    // The executable's signature first: until the document is replaced it still offers the
    // old release, and both signatures of the same executable verify.
    if (!WriteAtomically(mirror / "vantel.sig", programSignature, 0644) ||
        !WriteAtomically(config, released->toStdString(), 0644) ||
        !WriteAtomically(mirror / "vantel_cfg.xml.sig", configSignature, 0644)) {
        std::cerr << "vantel-sign: cannot write into " << mirror << '\n';
        return 1;
    }
    std::cout << "release " << release.serial << ": " << program->size() << " bytes, sha256 "
              << ToHex(digest, sizeof digest) << ", " << Expiry(release.expires) << '\n';
    return 0;
}

std::optional<long> PositiveDays(const std::string& text) {
    long days = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), days);
    if (error != std::errc() || end != text.data() + text.size() || days < 1 || days > 36500)
        return std::nullopt;
    return days;
}

} // namespace

int main(int argc, char** argv) {
    if (sodium_init() < 0)
        return 1;
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 2 && args[0] == "keygen")
        return KeyGen(args[1]);
    if (args.size() == 3 && args[0] == "sign")
        return Sign(args[1], args[2]);
    if (args.size() == 3 && args[0] == "verify")
        return Verify(args[1], args[2]);
    if (args.size() == 3 && args[0] == "release")
        return Release(args[1], args[2], std::nullopt);
    if (args.size() == 5 && args[0] == "release" && args[3] == "--expires-in") {
        if (const auto days = PositiveDays(args[4]))
            return Release(args[1], args[2], days);
    }
    std::cerr << "usage: vantel-sign keygen <dir>\n"
                 "       vantel-sign sign <key-file> <file>\n"
                 "       vantel-sign verify <pub-file> <file>\n"
                 "       vantel-sign release <key-file> <mirror-folder> [--expires-in DAYS]\n";
    return 2;
}
