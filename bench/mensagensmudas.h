#pragma once

#include "mensagens.h"

#include <cstdio>

// Every question answered with its default button, as a user who agrees to everything; the
// boxes' texts go to stderr, since a benchmark has no one to read them.
class MensagensMudas : public Mensagens {
public:
    void caixa(QWidget*, const QString& texto, const QString&, Icone) override
    {
        std::fprintf(stderr, "%s\n", qPrintable(texto));
    }
    Botao dialogo(QWidget*, const QString&, Tipo, Botoes botoes) override
    {
        return botaoPadrao(botoes);
    }
    // The file a "Salvar…" writes; none unless set.
    QString arquivoParaGravar(QWidget*, const QString&, const QString&, const QString&,
                              const QString&) override
    {
        return arquivo;
    }
    QString arquivoParaLer(QWidget*, const QString&, const QString&) override { return {}; }
    QString pastaParaEscolher(QWidget*, const QString&, const QString&) override { return {}; }
    std::optional<int> escolha(QWidget*, const QString&, const QString&,
                               const QStringList&) override
    {
        return std::nullopt;
    }

    QString arquivo;
};
