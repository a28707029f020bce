/*
 * Rewrites names character by character and packs extra meaning into them between "~" marks. The
 * key of a typed name is the fold followed by the column key, so both sides of a comparison end in
 * the same form. Both readers of a deleted name ask `ehExcluido` first, and a name it rejects
 * gives an empty string or 0.
 */
#include "nomes.h"

#include <algorithm>

namespace {

// Paired by index with `kSimples`: "á" at 0 gives "a", the final blank gives "_". The two must
// keep the same length and order.
const QString kAcentuadas = QStringLiteral("áàâäãéèêëíìîïóòôöõúùûüçÁÀÂÄÃÉÈÊËÍÌÎÏÓÒÔÖÕÚÙÛÜÇ ");
const QString kSimples = QStringLiteral("aaaaaeeeeiiiiooooouuuucAAAAAEEEEIIIIOOOOOUUUUC_");

}  // namespace

const QString& nomeDoBanco()
{
    static const QString nome = QStringLiteral("tabelora");
    return nome;
}

const QString& nomeDaChave()
{
    static const QString nome = QStringLiteral("index");
    return nome;
}

bool ehNomeDaChave(const QString& nome)
{
    return emMinusculasAZ(nome) == nomeDaChave();
}

QString NormalizarNome(const QString& nome)
{
    // Composed first: "e" and a combining accent is the "é" of the table.
    QString dobrado = nome.normalized(QString::NormalizationForm_C);
    for (QChar& c : dobrado) {
        const qsizetype i = kAcentuadas.indexOf(c);
        if (i >= 0)
            c = kSimples[i];
    }
    return dobrado;
}

QString chaveDeNomeDeColuna(const QString& nome)
{
    // Decomposing splits "ó" into "o" and a mark, which is dropped: "Código" and "CODIGO" both
    // give "codigo".
    QString chave;
    for (QChar c : nome.normalized(QString::NormalizationForm_D))
        if (c.category() != QChar::Mark_NonSpacing)
            chave += c;
    return chave.toCaseFolded();
}

QString chaveDeNomeDigitado(const QString& digitado)
{
    return chaveDeNomeDeColuna(NormalizarNome(digitado));
}

QString emMaiusculasAZ(QString texto)
{
    for (QChar& c : texto)
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - (u'a' - u'A'));
    return texto;
}

QString emMinusculasAZ(QString texto)
{
    for (QChar& c : texto)
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + (u'a' - u'A'));
    return texto;
}

QString nomeEmAlteracao(const QString& coluna)
{
    return QLatin1Char('~') + coluna + QLatin1Char('~');
}

QString nomeAntesDaAlteracao(const QString& coluna)
{
    // The size test keeps "~" and "~~" out, which have no name between the marks.
    if (coluna.size() > 2 && coluna.startsWith(u'~') && coluna.endsWith(u'~'))
        return coluna.mid(1, coluna.size() - 2);
    return {};
}

QString nomeDeExcluido(const QString& cadastro, qint64 segundosDesde1970)
{
    const QString prefixo =
        QLatin1Char('~') + QString::number(segundosDesde1970) + QLatin1Char('~');
    // Ten digits make a prefix of 12 characters, leaving 52 of the 64 for the name.
    return prefixo + cadastro.left(kMaiorNome - prefixo.size());
}

bool ehExcluido(const QString& tabela)
{
    // Digits alone between the two "~": the tables a restore builds ("~restauracao~…") are not
    // deleted cadastros.
    const qsizetype fim = tabela.indexOf(u'~', 1);
    // `fim` is -1 without a second "~" and 1 for "~~", which has no digits.
    if (!tabela.startsWith(u'~') || fim < 2)
        return false;
    return std::all_of(tabela.begin() + 1, tabela.begin() + fim,
                       [](QChar c) { return c >= u'0' && c <= u'9'; });
}

QString cadastroDoExcluido(const QString& tabela)
{
    return ehExcluido(tabela) ? tabela.mid(tabela.indexOf(u'~', 1) + 1) : QString();
}

qint64 momentoDoExcluido(const QString& tabela)
{
    return ehExcluido(tabela) ? tabela.mid(1, tabela.indexOf(u'~', 1) - 1).toLongLong() : 0;
}
