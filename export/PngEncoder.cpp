// SPDX-License-Identifier: GPL-3.0-or-later
#include "PngEncoder.h"

#include <QImage>

#include <zlib.h>

#include <cstdint>
#include <vector>

namespace {

// The fastest level that still looks for the longer of two matches: below it
// a chart with few readings compresses to half again its size at level 6.
constexpr int CompressionLevel = 4;
constexpr unsigned char FilterUp = 2;

void AppendUint32(QByteArray &out, std::uint32_t value)
{
    const char bytes[4] = {char(value >> 24), char(value >> 16), char(value >> 8), char(value)};
    out.append(bytes, 4);
}

void AppendChunk(QByteArray &out, const char type[4], const QByteArray &data)
{
    AppendUint32(out, std::uint32_t(data.size()));
    const qsizetype start = out.size();
    out.append(type, 4);
    out.append(data);
    const auto *typed = reinterpret_cast<const Bytef *>(out.constData() + start);
    AppendUint32(out, std::uint32_t(crc32(crc32(0, nullptr, 0), typed, uInt(out.size() - start))));
}

// A thread's compressor and row buffer, kept from picture to picture: a batch
// encodes hundreds, and fresh ones cost as much in page faults as a third of
// the compression.
class Workspace {
public:
    Workspace() = default;
    ~Workspace()
    {
        if (m_ready)
            deflateEnd(&m_stream);
    }
    Workspace(const Workspace &) = delete;
    Workspace &operator=(const Workspace &) = delete;

    // The compressor, reset for a new stream; null when zlib fails.
    z_stream *Stream()
    {
        if (!m_ready)
            m_ready = deflateInit(&m_stream, CompressionLevel) == Z_OK;
        else if (deflateReset(&m_stream) != Z_OK)
            return nullptr;
        return m_ready ? &m_stream : nullptr;
    }
    std::vector<unsigned char> Rows;

private:
    z_stream m_stream{};
    bool m_ready = false;
};

} // namespace

QByteArray EncodePng(const QImage &source)
{
    const QImage image = source.convertToFormat(QImage::Format_RGB32);
    const int width = image.width();
    const int height = image.height();
    if (width <= 0 || height <= 0)
        return {};
    const std::size_t stride = std::size_t(width) * 3;

    // Each row: the filter byte, then each byte less the one above it.
    thread_local Workspace workspace;
    std::vector<unsigned char> &rows = workspace.Rows;
    rows.resize((stride + 1) * std::size_t(height));
    std::vector<unsigned char> above(stride, 0);
    std::vector<unsigned char> row(stride);
    for (int y = 0; y < height; ++y) {
        const auto *pixels = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < width; ++x) {
            row[std::size_t(x) * 3] = static_cast<unsigned char>(qRed(pixels[x]));
            row[std::size_t(x) * 3 + 1] = static_cast<unsigned char>(qGreen(pixels[x]));
            row[std::size_t(x) * 3 + 2] = static_cast<unsigned char>(qBlue(pixels[x]));
        }
        unsigned char *out = &rows[(stride + 1) * std::size_t(y)];
        out[0] = FilterUp;
        for (std::size_t i = 0; i < stride; ++i)
            out[i + 1] = static_cast<unsigned char>(row[i] - above[i]);
        above.swap(row);
    }

    z_stream *stream = workspace.Stream();
    if (!stream)
        return {};
    QByteArray compressed(qsizetype(deflateBound(stream, uLong(rows.size()))), Qt::Uninitialized);
    stream->next_in = rows.data();
    stream->avail_in = uInt(rows.size());
    stream->next_out = reinterpret_cast<Bytef *>(compressed.data());
    stream->avail_out = uInt(compressed.size());
    if (deflate(stream, Z_FINISH) != Z_STREAM_END)
        return {};
    compressed.resize(qsizetype(stream->total_out));

    QByteArray header;
    AppendUint32(header, std::uint32_t(width));
    AppendUint32(header, std::uint32_t(height));
    header.append(char(8)); // bits per sample
    header.append(char(2)); // RGB
    header.append(3, char(0)); // deflate, adaptive filtering, no interlace

    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    AppendChunk(png, "IHDR", header);
    if (image.dotsPerMeterX() > 0 && image.dotsPerMeterY() > 0) {
        QByteArray resolution;
        AppendUint32(resolution, std::uint32_t(image.dotsPerMeterX()));
        AppendUint32(resolution, std::uint32_t(image.dotsPerMeterY()));
        resolution.append(char(1)); // per metre
        AppendChunk(png, "pHYs", resolution);
    }
    AppendChunk(png, "IDAT", compressed);
    AppendChunk(png, "IEND", {});
    return png;
}
