/*
 * Turns a layer's stored tile data into a flat vector of ids. CSV data is a JSON array read entry
 * by entry; base64 data is decoded to bytes, optionally decompressed, and then cut into four-byte
 * ids. Bad input is reported through the data node's fail, which must not return, since the code
 * after each check relies on it. The decompressors write into a buffer sized from the expected
 * count, and decodeTileData settles the exact length at the end.
 */
#include "platform/tilemap/TiledTileData.h"

#include "platform/tilemap/TiledError.h"

#include <zlib.h>
#include <zstd.h>

#include <array>
#include <cstdint>
#include <limits>
#include <string>

namespace hex {

namespace {

// Base64 is the one step of Tiled's layer formats no Debian library on the build list offers;
// the alphabet is the standard one with '=' padding (RFC 4648), and Tiled writes no line breaks.
std::string decodeBase64(const TiledNode& data) {
    const std::string text = data.asString();
    static const std::array<std::int8_t, 256> values = [] {
        std::array<std::int8_t, 256> v{};
        v.fill(-1);
        const std::string_view alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
        for (std::size_t i = 0; i < alphabet.size(); ++i)
            v[static_cast<unsigned char>(alphabet[i])] = static_cast<std::int8_t>(i);
        return v;
    }();
    // Each character adds six bits at the low end, and a byte is taken off the top once eight are
    // held. For "AQAA" the values are 0, 16, 0, 0: after Q twelve bits are held, four stay back
    // and 16 >> 4 gives byte 1; the last two characters give 0 and 0.
    std::string bytes;
    std::uint32_t bits = 0;
    int held = 0;
    std::size_t end = text.size();
    while (end > 0 && text[end - 1] == '=')
        --end;
    for (std::size_t i = 0; i < end; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == ' ' || c == '\n' || c == '\r' || c == '\t') continue;
        if (values[c] < 0)
            data.fail("is not base64: character '" + std::string(1, text[i]) + "' at " + std::to_string(i));
        bits = (bits << 6) | static_cast<std::uint32_t>(values[c]);
        held += 6;
        if (held >= 8) {
            held -= 8;
            bytes.push_back(static_cast<char>((bits >> held) & 0xFFu));
        }
    }
    // Up to six bits can be left over; they are dropped, and a wrong length shows in
    // decodeTileData's size check.
    return bytes;
}

// zlib and gzip streams through one inflater: window bits 15 + 32 detect either header.
std::string inflate(const TiledNode& data, const std::string& packed, std::size_t expected) {
    std::string out(expected + 1, '\0'); // one spare byte tells a too-long stream from an exact one
    z_stream stream{};
    if (inflateInit2(&stream, 15 + 32) != Z_OK) data.fail("cannot start the zlib decoder");
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
    stream.avail_in = static_cast<uInt>(packed.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    const int result = ::inflate(&stream, Z_FINISH);
    const std::size_t produced = out.size() - stream.avail_out;
    // Ended before the check below, as fail leaves by an exception and would skip it.
    inflateEnd(&stream);
    // A full buffer means the stream is too long; it passes here so that decodeTileData can report
    // the count. For 4 ids the buffer is 17 bytes, and the message says 4+.
    if (result != Z_STREAM_END && !(result == Z_BUF_ERROR && produced == out.size()))
        data.fail("is not a valid compressed stream (zlib: " +
                  std::string(stream.msg ? stream.msg : "truncated") + ")");
    out.resize(produced);
    return out;
}

std::string unzstd(const TiledNode& data, const std::string& packed, std::size_t expected) {
    std::string out(expected + 1, '\0');
    const std::size_t produced = ZSTD_decompress(out.data(), out.size(), packed.data(), packed.size());
    // One size_t carries either the length or an error code, so it is tested before out is resized
    // with it. Unlike in inflate, a stream too long for the buffer is an error here.
    if (ZSTD_isError(produced))
        data.fail("is not a valid zstd stream (" + std::string(ZSTD_getErrorName(produced)) + ")");
    out.resize(produced);
    return out;
}

std::vector<TileId> readCsv(const TiledNode& data, std::size_t count) {
    if (data.arraySize() != count)
        data.fail("has " + std::to_string(data.arraySize()) + " entries, expected " + std::to_string(count));
    std::vector<TileId> ids(count);
    for (std::size_t i = 0; i < count; ++i) {
        // Non-negative integers parsed from JSON text are stored as unsigned and taken directly.
        // Ids from TiledXml are stored as signed, since attributeValue yields a long long, so they
        // go through asTileId.
        const nlohmann::json& raw = data.json()[i];
        ids[i] = raw.is_number_unsigned() && raw.get<std::uint64_t>() <= std::numeric_limits<TileId>::max()
                     ? raw.get<TileId>()
                     : data[i].asTileId();
    }
    return ids;
}

} // namespace

std::vector<TileId> decodeTileData(const TiledNode& data, std::string_view encoding,
                                   std::string_view compression, std::size_t count) {
    if (encoding == "csv") {
        if (!compression.empty()) data.fail("CSV data cannot be " + std::string(compression) + "-compressed");
        return readCsv(data, count);
    }
    if (encoding != "base64")
        data.fail("unknown tile layer encoding \"" + std::string(encoding) + "\" (expected csv or base64)");
    std::string bytes = decodeBase64(data);
    const std::size_t expected = count * 4;
    if (compression == "zlib" || compression == "gzip")
        bytes = inflate(data, bytes, expected);
    else if (compression == "zstd")
        bytes = unzstd(data, bytes, expected);
    else if (!compression.empty())
        data.fail("unknown compression \"" + std::string(compression) + "\" (expected zlib, gzip or zstd)");
    if (bytes.size() != expected)
        data.fail("holds " + std::to_string(bytes.size() / 4) + (bytes.size() % 4 ? "+" : "") +
                  " tile ids, expected " + std::to_string(count));
    std::vector<TileId> ids(count);
    for (std::size_t i = 0; i < count; ++i) {
        // Read as unsigned char, since a plain char of 0x80 or more could widen to a negative
        // value. Bytes 03 00 00 80 give 0x80000003.
        const auto* b = reinterpret_cast<const unsigned char*>(bytes.data() + 4 * i);
        // Little-endian, as Tiled writes it on every platform.
        ids[i] = TileId{b[0]} | TileId{b[1]} << 8 | TileId{b[2]} << 16 | TileId{b[3]} << 24;
    }
    return ids;
}

} // namespace hex
