// A block cipher in electronic-codebook mode, keyed by a text.
#pragma once

#include <QByteArray>
#include <QString>

#include "platform/io/stream.h"

namespace qm {

// A last partial block is filled with zeros, and deciphering gives those back: the length of the text is not kept.
class TCryptography {
public:
    virtual ~TCryptography() = default;

    const QString& GetName() const { return name_; }

    // Folds the text into the key that is there, so the order of all keys set matters. An empty text, or the current
    // one, leaves the key alone; until another is set, the round keys are all zero.
    void SetKey(const QByteArray& keyText);

    // Rounded down to whole blocks, and about 256 at least.
    void SetBufferSize(int size);
    int GetBufferSize() const { return bufferSize_; }

    void EncryptString(QByteArray& text) const;
    void DecryptString(QByteArray& text) const;

    // From the source's position to its end. Throws EWriteError when the destination takes less than it is given.
    void EncryptStream(TStream& source, TStream& destination) const;
    void DecryptStream(TStream& source, TStream& destination) const;

protected:
    // Sizes are in bytes; the key's is a multiple of 4.
    TCryptography(QString name, int blockSize, int keySize);

    virtual void KeySchedule(ByteView key) = 0;
    virtual void EncryptBlock(ByteSpan block) const = 0;
    virtual void DecryptBlock(ByteSpan block) const = 0;

private:
    using BlockOperation = void (TCryptography::*)(ByteSpan) const;

    void DeriveKey();
    void ProcessString(QByteArray& text, BlockOperation operation) const;
    void ProcessChunks(TStream& source, TStream& destination, BlockOperation operation) const;
    void ProcessBlocks(ByteSpan blocks, BlockOperation operation) const;
    std::size_t InWholeBlocks(std::size_t size) const;

    QString name_;
    int blockSize_;
    int bufferSize_;
    QByteArray keyText_ = "mavrel";
    Bytes key_;
};

}  // namespace qm
