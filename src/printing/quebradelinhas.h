#pragma once

#include <QFont>
#include <QString>
#include <array>
#include <vector>

class QPaintDevice;

// Where a line of text breaks to fit a width, in one font on one device: a line that fits is
// one piece; a longer one wraps at word boundaries (anywhere within a word wider than the
// width). Most lines fit, and those are told from the widths of their characters without
// shaping them; only a line that may overflow is laid out.
class QuebraDeLinhas {
public:
    struct Pedaco {
        int inicio;
        int tamanho;
    };

    QuebraDeLinhas(const QFont& fonte, QPaintDevice& dispositivo, double largura);

    // The pieces of `texto`, in order; an empty text is one empty piece.
    void quebrar(const QString& texto, std::vector<Pedaco>& pedacos) const;

private:
    // Certainly fits: every character a known one, their widths together well inside.
    bool cabeSemMedir(const QString& texto) const;

    QFont fonte_;
    QPaintDevice* dispositivo_;
    double largura_;
    // Widths of the Latin characters up to U+017F, which the report's faces all hold.
    std::array<float, 0x180> larguras_{};
};
