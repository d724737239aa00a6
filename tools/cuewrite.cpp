// Writes the program's five sound cues into a folder (the checkout's sounds/):
//   cuewrite <folder>
// Each cue is a few notes of a sine with a soft second harmonic, a 5 ms rise and an exponential
// fall, as 16-bit mono PCM at 22050 Hz. The notes are chosen so the cues tell themselves apart
// by ear: rising for a start and a success, falling for a failure, a high double beep for a
// device failure and one softer beep for a warning. Both device cues stay well under the second
// between two polls of the status word, so a lasting failure never overlaps itself.

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QSaveFile>
#include <QtCore/QTextStream>
#include <QtCore/QtEndian>

#include <cmath>
#include <vector>

namespace {

constexpr int kRate = 22050;

struct Note {
    double start;    // seconds from the cue's start
    double length;   // seconds
    double hertz;
    double loudness; // 0..1 of full scale
};

struct Cue {
    const char *file;
    std::vector<Note> notes;
};

const Cue kCues[] = {
    {"init.wav", {{0.00, 0.30, 523.25, 0.45}, {0.12, 0.30, 659.25, 0.45}, {0.24, 0.45, 783.99, 0.45}}},
    {"complete-success.wav", {{0.00, 0.20, 783.99, 0.45}, {0.10, 0.30, 1046.50, 0.45}}},
    {"complete-unsuccess.wav", {{0.00, 0.25, 329.63, 0.55}, {0.15, 0.40, 261.63, 0.55}}},
    {"usw-error-failure.wav", {{0.00, 0.14, 880.00, 0.55}, {0.20, 0.14, 880.00, 0.55}}},
    {"usw-error-warning.wav", {{0.00, 0.25, 659.25, 0.40}}},
};

QByteArray samples(const Cue &cue)
{
    double end = 0;
    for (const Note &n : cue.notes)
        end = std::max(end, n.start + n.length);
    const int count = int(std::ceil(end * kRate));
    std::vector<double> mix(size_t(count), 0.0);
    for (const Note &n : cue.notes) {
        const int first = int(n.start * kRate);
        const int length = int(n.length * kRate);
        for (int i = 0; i < length && first + i < count; ++i) {
            const double t = double(i) / kRate;
            const double rise = std::min(1.0, t / 0.005);
            // Down to about 1 % at the note's end, then a last 5 ms to zero: no click.
            const double fall = std::exp(-4.6 * t / n.length) * std::min(1.0, (n.length - t) / 0.005);
            const double wave = std::sin(2 * M_PI * n.hertz * t) + 0.25 * std::sin(4 * M_PI * n.hertz * t);
            mix[size_t(first + i)] += n.loudness * rise * fall * wave / 1.25;
        }
    }
    QByteArray pcm(count * 2, '\0');
    for (int i = 0; i < count; ++i) {
        const double v = std::max(-1.0, std::min(1.0, mix[size_t(i)]));
        qToLittleEndian<qint16>(qint16(std::lround(v * 32767)), pcm.data() + 2 * i);
    }
    return pcm;
}

QByteArray wave(const QByteArray &pcm)
{
    QByteArray out;
    auto u32 = [&out](quint32 v) {
        char b[4];
        qToLittleEndian(v, b);
        out.append(b, 4);
    };
    auto u16 = [&out](quint16 v) {
        char b[2];
        qToLittleEndian(v, b);
        out.append(b, 2);
    };
    out.append("RIFF");
    u32(quint32(36 + pcm.size()));
    out.append("WAVEfmt ");
    u32(16);
    u16(1); // PCM
    u16(1); // mono
    u32(kRate);
    u32(kRate * 2);
    u16(2);
    u16(16);
    out.append("data");
    u32(quint32(pcm.size()));
    out.append(pcm);
    return out;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream err(stderr);
    const QStringList args = app.arguments();
    if (args.size() != 2) {
        err << "Usage: cuewrite <folder>\n";
        return 2;
    }
    const QDir folder(args.at(1));
    if (!folder.exists()) {
        err << "No folder " << args.at(1) << "\n";
        return 1;
    }
    for (const Cue &cue : kCues) {
        QSaveFile file(folder.filePath(QLatin1String(cue.file)));
        if (!file.open(QIODevice::WriteOnly) || file.write(wave(samples(cue))) < 0 || !file.commit()) {
            err << "Cannot write " << file.fileName() << ": " << file.errorString() << "\n";
            return 1;
        }
    }
    return 0;
}
