// Image button costs: building every face of a launcher-sized button (93 by 30) and one
// paint of a built button, against a plain copy of the button's pixels measured in the same
// run. A paint should cost about one copy of the pixels; the widget paint path adds Qt's own
// per-paint overhead on top, so the face copy itself is measured separately too.
#include "BenchTable.h"
#include "skin/ButtonFace.h"
#include "skin/GdipButton.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <QApplication>
#include <QPainter>
#include <QWidget>
#include <string>
#include <utility>

using namespace vantel;

namespace {

const QSize kButtonSize(93, 30);
const QRect kButtonRect(QPoint(10, 10), kButtonSize);

// A panel with a picture of its own behind the button.
class Panel : public QWidget {
public:
    Panel() { resize(200, 100); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        QLinearGradient gradient(0, 0, width(), height());
        gradient.setColorAt(0, QColor(20, 40, 90));
        gradient.setColorAt(1, QColor(120, 60, 20));
        painter.fillRect(rect(), gradient);
    }
};

// Artwork like a launcher button: a rounded plate with soft edges and a label.
QImage ButtonArtwork(QColor plate) {
    QImage image(kButtonSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(plate);
    painter.setPen(Qt::NoPen);
    painter.drawRoundedRect(QRectF(0.5, 0.5, 92, 29), 8, 8);
    painter.setPen(Qt::white);
    painter.drawText(image.rect(), Qt::AlignCenter, QStringLiteral("Forum"));
    return image;
}

struct Fixture {
    Panel panel;
    QImage standard = ButtonArtwork(QColor(200, 120, 30, 230));
    QImage alternate = ButtonArtwork(QColor(30, 120, 200, 230));
    QImage target{kButtonSize, QImage::Format_ARGB32_Premultiplied};
};

Fixture& TheFixture() {
    static Fixture fixture;
    return fixture;
}

void ReferenceCopy(benchmark::State& state) {
    const QImage face = ComposeFace(QImage(kButtonSize, QImage::Format_ARGB32_Premultiplied),
                                    TheFixture().standard);
    for (auto _ : state) {
        QImage copy = face.copy();
        benchmark::DoNotOptimize(copy.constBits());
    }
}

void FaceCopy(benchmark::State& state) {
    Fixture& f = TheFixture();
    const QImage face =
        ComposeFace(QImage(kButtonSize, QImage::Format_ARGB32_Premultiplied), f.standard);
    QPainter painter(&f.target);
    for (auto _ : state) {
        PaintFace(painter, face);
        benchmark::ClobberMemory();
    }
}

void PaintBuiltButton(benchmark::State& state) {
    Fixture& f = TheFixture();
    CGdipButton button(&f.panel);
    button.SetStandardImage(f.standard);
    button.SetAlternateImage(f.alternate);
    button.setGeometry(kButtonRect);
    button.render(&f.target); // the first paint builds the faces
    for (auto _ : state) {
        button.render(&f.target);
        benchmark::ClobberMemory();
    }
}

// A new button painted once in its disabled look, so every face, grey included, is built:
// the capture of the panel behind it, the colour matrices and the blends.
void BuildAllFaces(benchmark::State& state) {
    Fixture& f = TheFixture();
    for (auto _ : state) {
        CGdipButton button(&f.panel);
        button.SetStandardImage(f.standard);
        button.SetAlternateImage(f.alternate);
        button.setGeometry(kButtonRect);
        button.m_disabledLook = true;
        button.render(&f.target);
        benchmark::ClobberMemory();
    }
}

// Keeps the console output and remembers each benchmark's time per iteration.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration)
                m_nanoseconds[run.benchmark_name()] = run.GetAdjustedRealTime();
    }

    void PrintRatios() const {
        const auto reference = m_nanoseconds.find("ReferenceCopy");
        if (reference == m_nanoseconds.end() || reference->second <= 0)
            return;
        std::printf("\nreference: QImage copy of %dx%d pixels: %.1f ns\n", kButtonSize.width(),
                    kButtonSize.height(), reference->second);
        for (const char* name : {"FaceCopy", "PaintBuiltButton", "BuildAllFaces"}) {
            const auto it = m_nanoseconds.find(name);
            if (it != m_nanoseconds.end())
                std::printf("%-18s %10.1f ns  = %6.2f x reference\n", name, it->second,
                            it->second / reference->second);
        }
        AddTableRows(reference->second);
    }

private:
    // The rows for bench/run, each against the pixel copy. This benchmark has never set goals
    // of its own, so its rows show none.
    void AddTableRows(double referenceNanoseconds) const {
        static constexpr std::pair<const char*, const char*> kRows[] = {
            {"FaceCopy", "image button: built face painted / pixel copy"},
            {"PaintBuiltButton", "image button: widget paint / pixel copy"},
            {"BuildAllFaces", "image button: every face built / pixel copy"},
        };
        for (const auto& [name, row] : kRows) {
            const auto it = m_nanoseconds.find(name);
            if (it != m_nanoseconds.end())
                vantel::bench::TableRow(
                    row, vantel::bench::Cell("%.2f", it->second / referenceNanoseconds));
        }
    }

    std::map<std::string, double> m_nanoseconds;
};

} // namespace

BENCHMARK(ReferenceCopy)->Unit(benchmark::kNanosecond);
BENCHMARK(FaceCopy)->Unit(benchmark::kNanosecond);
BENCHMARK(PaintBuiltButton)->Unit(benchmark::kNanosecond);
BENCHMARK(BuildAllFaces)->Unit(benchmark::kNanosecond);

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    benchmark::Shutdown();
    return 0;
}
