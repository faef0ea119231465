#include <gtest/gtest.h>
#include <tomcrypt.h>

#include <QProcess>
#include <QTemporaryFile>

#include "net/hash/hash_alg_unified.h"
#include "net/hash/hmac.h"
#include "platform/io/memory_stream.h"

namespace qm {
namespace {

QByteArray Noise(int length) {
    QByteArray text;
    for (int i = 0; i < length; ++i) text += static_cast<char>(255 - i * i / 7);
    return text;
}

QByteArray Digest(fhHashType type, const QByteArray& message) {
    THashAlgUnified hash;
    hash.SetActiveHash(type);
    return hash.DigestArrayToBinary(hash.HashStringToArray(message)).toHex();
}

QByteArray DigestByteByByte(fhHashType type, const QByteArray& message) {
    THashAlgUnified hash;
    hash.SetActiveHash(type);
    hash.Init();
    for (const char byte : message) hash.UpdateString(QByteArray(1, byte));
    THashValue value;
    hash.Final(value);
    return value.GetValueAsBinary().toHex();
}

QByteArray TomcryptDigest(const ltc_hash_descriptor& judge, const QByteArray& message) {
    hash_state state;
    Bytes digest(judge.hashsize);
    judge.init(&state);
    judge.process(&state, AsBytes(message).data(), message.size());
    judge.done(&state, digest.data());
    return ToByteArray(digest).toHex();
}

TEST(Digests, AgreeWithLibtomcryptAtEveryLengthOfThreeBlocks) {
    const std::pair<fhHashType, const ltc_hash_descriptor&> judges[] = {
        {hashMD2, md2_desc},          {hashMD4, md4_desc},          {hashMD5, md5_desc},
        {hashSHA1, sha1_desc},        {hashSHA256, sha256_desc},    {hashSHA384, sha384_desc},
        {hashSHA512, sha512_desc},    {hashRIPEMD128, rmd128_desc}, {hashRIPEMD160, rmd160_desc},
        {hashRIPEMD256, rmd256_desc}, {hashRIPEMD320, rmd320_desc}, {hashTiger, tiger_desc}};
    for (const auto& [type, judge] : judges) {
        SCOPED_TRACE(judge.name);
        THashAlgUnified hash;
        hash.SetActiveHash(type);
        EXPECT_EQ(hash.GetBlockLength(), 8 * judge.blocksize);
        for (int length = 0; length <= static_cast<int>(3 * judge.blocksize); ++length) {
            const QByteArray expected = TomcryptDigest(judge, Noise(length));
            ASSERT_EQ(Digest(type, Noise(length)), expected) << length;
            ASSERT_EQ(DigestByteByByte(type, Noise(length)), expected) << length;
        }
    }
}

TEST(Digests, GostAgreesWithRhash) {
    // Blocks of all ones carry through the whole checksum.
    for (const QByteArray& message :
         {Noise(0), Noise(31), Noise(32), Noise(33), Noise(64), Noise(999), QByteArray(128, -1)}) {
        QProcess judge;
        judge.start("rhash", {"--printf=%{gost94}", "-"});
        judge.write(message);
        judge.closeWriteChannel();
        ASSERT_TRUE(judge.waitForFinished(60000));
        const QByteArray expected = judge.readAll();
        EXPECT_EQ(Digest(hashGOST, message), expected) << message.size();
        EXPECT_EQ(DigestByteByByte(hashGOST, message), expected) << message.size();
    }
}

TEST(Digests, ReproduceThePublishedVectorsInTheirTextForm) {
    const struct {
        fhHashType Type;
        const char* Title;
        const char* Text;
        QByteArray Message = "abc";
    } vectors[] = {
        {hashMD2, "MD2", "DA853B0D3F88D99B30283A69E6DED6BB"},
        {hashMD4, "MD4", "A448017AAF21D8525FC10AE87AA6729D"},
        {hashMD5, "MD5", "900150983CD24FB0D6963F7D28E17F72"},
        {hashSHA, "SHA", "0164B8A9 14CD2A5E 74C4F7FF 082C4D97 F1EDF880"},
        {hashSHA, "SHA", "D2516EE1 ACFA5BAF 33DFC1C4 71E43844 9EF134C8",
         "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"},
        {hashSHA, "SHA", "3232AFFA 48628A26 653B5AAA 44541FD9 0D690603", QByteArray(1000000, 'a')},
        {hashSHA1, "SHA-1", "A9993E36 4706816A BA3E2571 7850C26C 9CD0D89D"},
        {hashSHA256, "SHA-256", "BA7816BF 8F01CFEA 414140DE 5DAE2223 B00361A3 96177A9C B410FF61 F20015AD"},
        {hashSHA384, "SHA-384",
         "CB00753F45A35E8B B5A03D699AC65007 272C32AB0EDED163 1A8B605A43FF5BED 8086072BA1E7CC23 58BAECA134C825A7"},
        {hashSHA512, "SHA-512",
         "DDAF35A193617ABA CC417349AE204131 12E6FA4E89A97EA2 0A9EEEE64B55D39A "
         "2192992A274FC1A8 36BA3C23A3FEEBBD 454D4423643CE80E 2A9AC94FA54CA49F"},
        {hashRIPEMD128, "RIPEMD-128", "C14A12199C66E4BA84636B0F69144C77"},
        {hashRIPEMD160, "RIPEMD-160", "8EB208F7E05D987A9B044A8E98C6B087F15A0BFC"},
        {hashRIPEMD256, "RIPEMD-256", "AFBD6E228B9D8CBBCEF5CA2D03E6DBA10AC0BC7DCBE4680E1E42D2E975459B65"},
        {hashRIPEMD320, "RIPEMD-320",
         "DE4C01B3054F8930A79D09AE738E92301E5A17085BEFFDC1B8D116713E74F82FA942D64CDBC4682D"},
        {hashGOST, "GOST R 34.11-94", "B1C466D3 7519B82E 8319819F F32595E0 47A28CB6 F83EFF1C 6916A815 A637FFFA",
         "This is message, length=32 bytes"},
        {hashTiger, "Tiger", "2AAB1484E8C158F2BFB8C5FF41B57A525129131C957B5F93"},
    };
    THashAlgUnified hash;
    EXPECT_EQ(hash.GetTitle(), "SHA-1");
    for (const auto& vector : vectors) {
        hash.SetActiveHash(vector.Type);
        EXPECT_EQ(hash.GetTitle(), vector.Title);
        EXPECT_EQ(hash.DigestArrayToText(hash.HashStringToArray(vector.Message)).toStdString(), vector.Text);
    }
}

TEST(Digests, ReadFilesAndTheRestOfAStream) {
    THashAlgUnified hash;
    QTemporaryFile file;
    ASSERT_TRUE(file.open());
    file.write(Noise(5000));
    file.close();
    DigestArray array{};
    EXPECT_TRUE(hash.HashFileToArray(file.fileName(), array));
    EXPECT_FALSE(hash.HashFileToArray(file.fileName() + ".missing", array));
    EXPECT_EQ(array, hash.HashStringToArray(Noise(5000)));

    TMemoryStream stream(ToBytes(AsBytes(Noise(5000))));
    EXPECT_EQ(hash.UpdateStream(stream, 1500), 1500);
    THashValue value;
    EXPECT_TRUE(hash.HashStream(stream, value));
    EXPECT_EQ(value.GetValueAsArray(), hash.HashStringToArray(Noise(5000).mid(1500)));
    EXPECT_EQ(hash.UpdateStream(stream, 10), 0);
}

TEST(HashValue, ConvertsBetweenItsForms) {
    THashValue value;
    value.SetValueAsASCIIHex(u"00ff a");
    EXPECT_EQ(value.GetValueAsASCIIHex(), "00FF0A");
    for (const QString text : {"0", "0G", "0x", "  ", "-1"}) EXPECT_THROW(value.SetValueAsASCIIHex(text), EHashValue);

    DigestArray ones;
    ones.fill(1);
    value.SetValueAsArray(ones, 600);
    EXPECT_EQ(value.GetValueAsBinary(), QByteArray(64, 1) + QByteArray(11, 0));
    EXPECT_EQ(value.GetValueAsArray(), ones);
}

TEST(Hmac, ReproducesRfc2202) {
    const QByteArray longKey(80, '\xAA');
    const struct {
        fhHashType Type;
        QByteArray Key, Message, Code;
    } cases[] = {
        {hashSHA1, QByteArray(20, 0x0B), "Hi There", "b617318655057264e28bc0b6fb378c8ef146be00"},
        {hashSHA1, "Jefe", "what do ya want for nothing?", "effcdf6ae5eb2fa2d27416d5f184df9c259a7c79"},
        {hashSHA1, QByteArray(20, '\xAA'), QByteArray(50, '\xDD'), "125d7342b9ac11cd91a39af48aa17b4f63f175d3"},
        {hashSHA1, longKey, "Test Using Larger Than Block-Size Key - Hash Key First",
         "aa4ae5e15272d00e95705637ce8a3b55ed402112"},
        {hashSHA1, longKey, "Test Using Larger Than Block-Size Key and Larger Than One Block-Size Data",
         "e8e99d0f45237d786d6bbaa7965c7808bbff1a91"},
        {hashMD5, "Jefe", "what do ya want for nothing?", "750c783e6ab0b503eaa86e310a5db738"},
    };
    THashAlgUnified hash;
    for (const auto& [type, key, message, code] : cases) {
        hash.SetActiveHash(type);
        TMACValue result;
        EXPECT_TRUE(ComputeHMACOfString(key, message, hash, result));
        EXPECT_EQ(result.GetValueAsBinary().toHex(), code);
    }
    EXPECT_EQ(PrepareHMACKey(longKey.first(64), hash), longKey.first(64));
}

}  // namespace
}  // namespace qm
