// The objects of which a PDF file consists (PDF 1.4, section 3.2). Each writes itself, and owns what it contains.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/io/stream.h"

namespace qm {

void PdfWriteText(TStream& stream, std::string_view text);
// Lines end in a line feed.
void PdfWriteLine(TStream& stream, std::string_view text);

class TIEPDFObject {
public:
    virtual ~TIEPDFObject() = default;
    virtual void Write(TStream& stream) const = 0;

    int Number = 0;  // 0 for a direct object

protected:
    TIEPDFObject() = default;
    TIEPDFObject(TIEPDFObject&&) = default;
    TIEPDFObject& operator=(TIEPDFObject&&) = default;
};

class TIEPDFRefObject final : public TIEPDFObject {
public:
    explicit TIEPDFRefObject(int target, int generation = 0) : target_(target), generation_(generation) {}
    void Write(TStream& stream) const override;

private:
    int target_;
    int generation_;
};

class TIEPDFBooleanObject final : public TIEPDFObject {
public:
    explicit TIEPDFBooleanObject(bool value) : value_(value) {}
    void Write(TStream& stream) const override;

private:
    bool value_;
};

class TIEPDFNumericObject final : public TIEPDFObject {
public:
    explicit TIEPDFNumericObject(double value) : value_(value) {}
    void Write(TStream& stream) const override;

private:
    double value_;
};

class TIEPDFStringObject final : public TIEPDFObject {
public:
    explicit TIEPDFStringObject(std::string bytes) : bytes_(std::move(bytes)) {}
    void Write(TStream& stream) const override;

private:
    std::string bytes_;
};

class TIEPDFNameObject final : public TIEPDFObject {
public:
    // Without the slash.
    explicit TIEPDFNameObject(std::string name) : name_(std::move(name)) {}
    void Write(TStream& stream) const override;

private:
    std::string name_;
};

class TIEPDFArrayObject final : public TIEPDFObject {
public:
    // Appends an object made from the arguments.
    template <typename Object, typename... Arguments>
    void Add(Arguments&&... arguments) {
        items_.push_back(std::make_unique<Object>(std::forward<Arguments>(arguments)...));
    }
    void Write(TStream& stream) const override;

private:
    std::vector<std::unique_ptr<TIEPDFObject>> items_;
};

class TIEPDFDictionaryObject final : public TIEPDFObject {
public:
    // Gives the key an object made from the arguments. A new key comes last, and an old one keeps its place.
    template <typename Object, typename... Arguments>
    Object& Set(std::string key, Arguments&&... arguments) {  // NOLINT(performance-unnecessary-value-param): moved
        return static_cast<Object&>(
            Put(std::move(key), std::make_unique<Object>(std::forward<Arguments>(arguments)...)));
    }
    void Write(TStream& stream) const override;

private:
    struct Entry {
        std::string Key;
        std::unique_ptr<TIEPDFObject> Value;
    };

    TIEPDFObject& Put(std::string key, std::unique_ptr<TIEPDFObject> value);

    std::vector<Entry> entries_;
};

class TIEPDFStreamObject final : public TIEPDFObject {
public:
    // "Length" comes behind the entries that the dictionary has so far.
    explicit TIEPDFStreamObject(Bytes data = {}, TIEPDFDictionaryObject dictionary = {});
    void Write(TStream& stream) const override;

    TIEPDFDictionaryObject Dictionary;

private:
    Bytes data_;
};

}  // namespace qm
