// The signature check on a file on disk, with a key pair made here: only the whole file's
// signature under the given key passes.
#include "update/UpdateSignature.h"

#include "MirrorSigning.h"
#include "NetTestSupport.h"

#include <gtest/gtest.h>
#include <QTemporaryDir>
#include <sodium.h>

using namespace vantel;
using namespace vantel::test;

namespace {

class VerifySignatureTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_GE(sodium_init(), 0);
        ASSERT_TRUE(WriteFile(dir.filePath("file"), data));
    }
    QByteArray sign(const QByteArray& bytes) const { return key.sign(bytes); }

    QTemporaryDir dir;
    QByteArray data = Payload(5000, 3);
    MirrorKeyPair key;
    const UpdateKey& publicKey = key.publicKey;
};

TEST_F(VerifySignatureTest, AcceptsOnlyTheWholeFilesSignatureUnderTheKey) {
    const QByteArray good = sign(data);
    EXPECT_TRUE(VerifyUpdateSignature(dir.filePath("file"), good, publicKey));
    // The launcher's own key did not sign it.
    EXPECT_FALSE(VerifyUpdateSignature(dir.filePath("file"), good));
    EXPECT_FALSE(VerifyUpdateSignature(dir.filePath("file"), good.left(63), publicKey));
    EXPECT_FALSE(VerifyUpdateSignature(dir.filePath("file"), good + '\0', publicKey));
    EXPECT_FALSE(VerifyUpdateSignature(dir.filePath("file"), sign(data.left(4999)), publicKey));
    EXPECT_FALSE(VerifyUpdateSignature(dir.filePath("missing"), good, publicKey));

    ASSERT_TRUE(WriteFile(dir.filePath("empty"), {}));
    EXPECT_TRUE(VerifyUpdateSignature(dir.filePath("empty"), sign({}), publicKey));
}

} // namespace
