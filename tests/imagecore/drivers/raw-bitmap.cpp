// raw-bitmap IN FORMAT OUT: loads a bitmap's raw form, converts it to the pixel format of that number and saves it.
#include <iostream>
#include <string>

#include "imagecore/bitmap/bitmap.h"
#include "platform/io/file_stream.h"

int main(int argc, char** argv) try {
    using namespace qm;
    if (argc != 4) throw Exception("usage: raw-bitmap IN FORMAT OUT");
    TFileStream in(argv[1]);
    TIEBitmap bitmap;
    if (!bitmap.LoadRawFromStream(in)) throw Exception("not a raw bitmap");
    bitmap.BWConversion = iebwOrderedDither;
    bitmap.SetPixelFormat(static_cast<TIEPixelFormat>(std::stoi(argv[2])));
    TFileStream out(argv[3], FileMode::Create);
    bitmap.SaveRawToStream(out);
    out.Close();
    return 0;
} catch (const std::exception& error) {
    std::cerr << error.what() << '\n';
    return 1;
}
