// vantel-sign: the publisher's tool for signed launcher updates.
//
//   vantel-sign keygen <dir>           make <dir>/update.pub and <dir>/update.key (kept if present)
//   vantel-sign sign <key-file> <file> write <file>.sig, the raw 64-byte Ed25519 signature
//   vantel-sign verify <pub-file> <file>
//
// Keys are stored as hexadecimal text on one line: 64 digits for the public key (the form the
// launcher's build option takes), 128 for the secret key. The secret key file is readable by
// its owner only from the moment it exists. Every output is written to a new temporary file in
// its folder and renamed into place; an output path that is a symbolic link is refused.
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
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

// Writes data to path in one step: a new temporary in the same folder (O_CREAT | O_EXCL, mode
// 0600 from the start, so neither a planted link nor a moment of wider rights), flushed, given
// its final mode and renamed over path. A link at path is refused rather than replaced.
bool WriteAtomically(const fs::path& path, const std::string& data, mode_t mode) {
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
    if (!ok || std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        return false;
    }
    if (const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

int KeyGen(const fs::path& dir) {
    const fs::path pub = dir / "update.pub";
    const fs::path key = dir / "update.key";
    if (fs::exists(pub) && fs::exists(key))
        return 0;
    std::error_code error;
    fs::create_directories(dir, error);
    unsigned char pk[crypto_sign_PUBLICKEYBYTES];
    unsigned char sk[crypto_sign_SECRETKEYBYTES];
    crypto_sign_keypair(pk, sk);
    const bool ok = WriteAtomically(key, ToHex(sk, sizeof sk) + '\n', 0600) &&
                    WriteAtomically(pub, ToHex(pk, sizeof pk) + '\n', 0644);
    sodium_memzero(sk, sizeof sk);
    if (!ok) {
        std::cerr << "vantel-sign: cannot write the key pair into " << dir << '\n';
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
    std::cerr << "usage: vantel-sign keygen <dir>\n"
                 "       vantel-sign sign <key-file> <file>\n"
                 "       vantel-sign verify <pub-file> <file>\n";
    return 2;
}
