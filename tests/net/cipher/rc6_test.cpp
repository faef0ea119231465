#include "net/cipher/rc6.h"

#include <gtest/gtest.h>
#include <tomcrypt.h>

#include <bit>

#include "platform/io/file_stream.h"
#include "platform/io/memory_stream.h"

namespace qm {
namespace {

QByteArray Counting(int length) {
    QByteArray text;
    for (int i = 0; i < length; ++i) text += static_cast<char>(i * 7 + i / 256);
    return text;
}

QByteArray JudgeEncrypts(const QByteArray& key, QByteArray text) {
    symmetric_key schedule;
    EXPECT_EQ(rc6_setup(AsBytes(key).data(), static_cast<int>(key.size()), 20, &schedule), CRYPT_OK);
    text.append((16 - text.size() % 16) % 16, '\0');
    auto* blocks = reinterpret_cast<unsigned char*>(text.data());
    for (qsizetype i = 0; i < text.size(); i += 16) rc6_ecb_encrypt(blocks + i, blocks + i, &schedule);
    return text;
}

QByteArray Encrypted(const TRC6& cipher, QByteArray text) {
    cipher.EncryptString(text);
    return text;
}

TEST(Rc6, AgreesWithLibtomcryptInBothDirections) {
    TRC6 cipher;
    cipher.SetKey("KVTRH402");
    for (const int length : {0, 1, 16, 17, 2048, 5001}) {
        const QByteArray plain = Counting(length);
        const QByteArray expected = JudgeEncrypts(QByteArray("KVTRH402").repeated(8), plain);
        EXPECT_EQ(Encrypted(cipher, plain), expected) << length;

        TMemoryStream source(ToBytes(AsBytes(plain)));
        TMemoryStream enciphered;
        cipher.EncryptStream(source, enciphered);
        enciphered.SetPosition(0);
        EXPECT_EQ(ToByteArray(enciphered.ReadToEnd()), expected) << length;

        QByteArray back = expected;
        cipher.DecryptString(back);
        EXPECT_EQ(back, plain.leftJustified(expected.size(), '\0')) << length;
    }
}

TEST(Rc6, FoldsEachNewKeyTextIntoTheKey) {
    TRC6 cipher;
    cipher.SetKey("abcd");
    cipher.SetKey("abcd");
    cipher.SetKey("");
    EXPECT_EQ(Encrypted(cipher, "text"), JudgeEncrypts(QByteArray("abcd").repeated(16), "text"));

    cipher.SetKey("c");
    const std::uint32_t word = std::rotl(0x64636261U, 3) ^ 0x63636363U;
    const QByteArray folded = QByteArray(reinterpret_cast<const char*>(&word), 4).repeated(16);
    EXPECT_EQ(Encrypted(cipher, "text"), JudgeEncrypts(folded, "text"));
}

TEST(Rc6, RoundsTheBufferAndReportsAFullDisk) {
    TRC6 cipher;
    cipher.SetBufferSize(100);
    EXPECT_EQ(cipher.GetBufferSize(), 256);
    cipher.SetBufferSize(1000);
    EXPECT_EQ(cipher.GetBufferSize(), 992);

    TMemoryStream source(Bytes(40));
    TFileStream full("/dev/full", FileMode::Append);
    EXPECT_THROW(cipher.EncryptStream(source, full), EWriteError);
}

}  // namespace
}  // namespace qm
