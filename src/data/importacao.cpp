/*
 * Reads a separated text file against the fields of a table and keeps the rows that can be written
 * and the refusals. The constructor decodes the file and links header names to fields; ligar and
 * incluir adjust those links, and conferir then reads the lines on several threads. The columns in
 * use are kept in incluidas_, a list of indexes derived from colunas_ by contarIncluidas, which
 * also clears conferido_, so a changed choice calls for a new conferir. primeirasLinhas applies
 * the same value rules to a few lines and stores nothing.
 */
#include "importacao.h"

#include "emparalelo.h"
#include "nomes.h"
#include "valores.h"

#include <algorithm>

namespace {

// Files smaller than this are checked on one thread.
constexpr qsizetype kCaracteresPorFio = qsizetype(1) << 20;

}  // namespace

// The separator is found in the decoded text and the number format follows from the separator.
// Members initialise in the order of their declaration, so the class must declare them in this
// order.
Importacao::Importacao(QByteArray arquivo, std::vector<Campo> campos, QString colunaChave)
    : texto_(planilha::emUtf8(arquivo)),
      separador_(planilha::separadorProvavel(planilha::semMarca(texto_))),
      numeros_(planilha::numerosDoSeparador(separador_)),
      campos_(std::move(campos)),
      colunaChave_(std::move(colunaChave))
{
    const QByteArrayView semMarca = planilha::semMarca(texto_);
    planilha::Leitor leitor(semMarca, separador_);
    QStringList cabecalho;
    int linha = 0;
    leitor.proxima(cabecalho, linha);
    // The reader's position is relative to the text after the mark, so the mark's length is added
    // back: 3 bytes of mark and a header ending at 20 give 23.
    inicio_ = texto_.size() - semMarca.size() + leitor.posicao();
    // A field goes to the first column that names it. A second column with the same heading stays
    // without a field and is not included.
    std::vector<bool> usado(campos_.size());
    for (const QString& nome : std::as_const(cabecalho)) {
        Coluna coluna{nome.trimmed(), -1, false};
        for (size_t i = 0; i < campos_.size(); ++i) {
            if (!usado[i] && !ehChave(int(i)) &&
                chaveDeNomeDigitado(campos_[i].nome) == chaveDeNomeDigitado(nome.trimmed())) {
                usado[i] = true;
                coluna.campo = int(i);
                coluna.incluida = true;
                break;
            }
        }
        colunas_.push_back(coluna);
    }
    contarIncluidas();
}

// A column with no field cannot be included; the request leaves it out.
void Importacao::incluir(int coluna, bool incluida)
{
    Coluna& c = colunas_.at(size_t(coluna));
    c.incluida = incluida && c.campo >= 0;
    contarIncluidas();
}

bool Importacao::ehChave(int campo) const
{
    return campos_.at(size_t(campo)).nome.compare(colunaChave_, Qt::CaseInsensitive) == 0;
}

void Importacao::ligar(int coluna, int campo)
{
    if (campo >= 0 && ehChave(campo))
        campo = -1;  // the key is numbered by the server, never imported
    // A field feeds one column at most: linking it to column 5 frees column 1 if that had it. The
    // loop may clear the target column too, which is why its own values are set afterwards.
    for (Coluna& outra : colunas_)
        if (campo >= 0 && outra.campo == campo) {
            outra.campo = -1;
            outra.incluida = false;
        }
    Coluna& c = colunas_.at(size_t(coluna));
    c.campo = campo;
    c.incluida = campo >= 0;
    contarIncluidas();
}

// Looks at the included columns, so a required field whose column is linked but switched off is
// still reported.
QStringList Importacao::obrigatoriosSemColuna() const
{
    QStringList sem;
    for (int i = 0; i < int(campos_.size()); ++i)
        if (campos_[size_t(i)].obrigatorio && !ehChave(i) &&
            std::none_of(incluidas_.begin(), incluidas_.end(),
                         [&](int c) { return colunas_[size_t(c)].campo == i; }))
            sem.append(campos_[size_t(i)].nomeVisto());
    return sem;
}

// Indexes are added in ascending order, and the values of a row and the fields of camposConferidos
// both follow it.
void Importacao::contarIncluidas()
{
    incluidas_.clear();
    for (size_t i = 0; i < colunas_.size(); ++i)
        if (colunas_[i].incluida)
            incluidas_.push_back(int(i));
    conferido_ = false;
}

bool Importacao::linhaVazia(const QStringList& campos) const
{
    return std::all_of(campos.cbegin(), campos.cend(),
                       [](const QString& c) { return c.trimmed().isEmpty(); });
}

// `linha` is reused from one call to the next, so it is reset first. Its values are complete only
// when `valida` is true; `recusas` may be null when the reasons are not wanted.
void Importacao::lerLinha(const QStringList& campos, int numero, std::optional<int> aspasSemFecho,
                          Linha& linha, std::vector<Recusa>* recusas) const
{
    linha.valores.clear();
    linha.valida = true;
    if (aspasSemFecho) {
        linha.valida = false;
        if (recusas)
            recusas->push_back(
                {numero,
                 {},
                 {},
                 tr("a linha %1 abre aspas que não se fecham.").arg(*aspasSemFecho)});
        return;
    }
    // Must come before the values are read: with fewer columns than the header, the indexes of
    // incluidas_ could run past the line's end.
    if (campos.size() != qsizetype(colunas_.size())) {
        linha.valida = false;
        if (recusas)
            recusas->push_back(
                {numero,
                 {},
                 {},
                 // Portuguese has no translation to choose the
                 // singular: the text is chosen here.
                 (campos.size() == 1
                      ? tr("a linha tem 1 coluna e o cabeçalho tem %1.")
                      : tr("a linha tem %1 colunas e o cabeçalho tem %2.").arg(campos.size()))
                     .arg(colunas_.size())});
        return;
    }
    // Goes on after a refusal, so one line can report several bad values at once.
    for (const int i : incluidas_) {
        const Campo& campo = campos_[size_t(colunas_[size_t(i)].campo)];
        ValorLido lido = planilha::lerValorDoArquivo(campo, campos[i], numeros_);
        if (!lido.recusa.isEmpty()) {
            linha.valida = false;
            if (recusas)
                recusas->push_back({numero, campo.nome, campos[i], lido.recusa});
        }
        linha.valores.push_back(std::move(lido.valor));
    }
}

// `lido` is the progress in bytes and `cancelado` is checked before each line, so both may be used
// from another thread while this runs.
void Importacao::conferir(std::atomic<qint64>& lido, const std::atomic<bool>& cancelado)
{
    // What one piece of the file gives; the pieces are read on several threads, then joined in
    // order.
    struct Parte {
        std::vector<Recusa> recusas;
        GravacaoEmLote::Linhas validas;
        int linhas = 0;
        int recusadas = 0;
    };
    const QByteArrayView texto = QByteArrayView(texto_).sliced(inicio_);
    const std::vector<planilha::Corte> pedacos = planilha::cortes(
        texto, separador_, int(partesPara(size_t(texto.size()), kCaracteresPorFio)));
    // Sized before the threads start, and each piece writes to its own element, which is why no
    // lock is needed.
    std::vector<Parte> partes(pedacos.size(),
                              Parte{{}, GravacaoEmLote::Linhas(int(incluidas_.size()))});
    // The lines are counted from the one after the header, which is the file's line 1.
    const auto noArquivo = [](int linhaDoTexto) { return linhaDoTexto + 1; };
    // Starts past the header, so a finished reading ends at the size of the whole text.
    lido = inicio_;
    emParalelo(partes.size(), [&](size_t p) {
        const qsizetype fim = p + 1 < pedacos.size() ? pedacos[p + 1].posicao : texto.size();
        planilha::Leitor leitor(texto.sliced(pedacos[p].posicao, fim - pedacos[p].posicao),
                                separador_, pedacos[p].linha);
        Parte& parte = partes[p];
        QStringList campos;
        Linha linha;
        int numero = 0;
        qsizetype contado = 0;
        while (!cancelado && leitor.proxima(campos, numero)) {
            const std::optional<int> aspasSemFecho = leitor.aspasSemFecho();
            // Blank lines are left out of the totals, but not one with an unclosed quote, which
            // must be refused.
            if (linhaVazia(campos) && !aspasSemFecho)
                continue;
            ++parte.linhas;
            lerLinha(campos, noArquivo(numero),
                     aspasSemFecho ? std::optional(noArquivo(*aspasSemFecho)) : std::nullopt, linha,
                     &parte.recusas);
            parte.recusadas += linha.valida ? 0 : 1;
            if (linha.valida)
                parte.validas.acrescentar(linha.valores, noArquivo(numero));
            // Adding once per 1024 lines keeps the threads from contending for the counter.
            // `contado` is what was already added: positions 5000 and 9000 add 5000, then 4000.
            if (parte.linhas % 1024 == 0) {
                lido += leitor.posicao() - contado;
                contado = leitor.posicao();
            }
        }
        lido += leitor.posicao() - contado;
    });

    recusas_.clear();
    validas_ = GravacaoEmLote::Linhas(int(incluidas_.size()));
    linhas_ = 0;
    linhasRecusadas_ = 0;
    // Joined in the order of the pieces, so rows and refusals follow the file whichever thread
    // ended first.
    for (Parte& parte : partes) {
        recusas_.insert(recusas_.end(), parte.recusas.begin(), parte.recusas.end());
        validas_.juntar(std::move(parte.validas));
        linhas_ += parte.linhas;
        linhasRecusadas_ += parte.recusadas;
    }
    // A cancelled reading leaves partial results behind, and this flag is what marks them as
    // incomplete.
    conferido_ = !cancelado;
}

std::vector<Importacao::LinhaDaPrevia> Importacao::primeirasLinhas(int quantas) const
{
    std::vector<LinhaDaPrevia> primeiras;
    planilha::Leitor leitor(QByteArrayView(texto_).sliced(inicio_), separador_);
    QStringList campos;
    int numero = 0;
    const std::vector<int>& indices = incluidas_;
    while (int(primeiras.size()) < quantas && leitor.proxima(campos, numero)) {
        if (linhaVazia(campos))
            continue;
        LinhaDaPrevia linha;
        QStringList& textos = linha.textos;
        // A line of another number of columns is refused whole.
        const bool forma = campos.size() == qsizetype(colunas_.size());
        for (const int i : indices) {
            const Campo& campo = campos_[size_t(colunas_[size_t(i)].campo)];
            // value() gives an empty text past the end of a short line, where indexing would be
            // out of range.
            const QString escrito = campos.value(i);
            const ValorLido lido = planilha::lerValorDoArquivo(campo, escrito, numeros_);
            linha.recusados.push_back(!forma || !lido.recusa.isEmpty());
            // `textos` and `recusados` get one entry per included column. Refused text is shown as
            // written, an accepted empty value as blank, and other values as the field formats
            // them.
            if (!forma)
                textos.append(escrito);
            else if (!lido.recusa.isEmpty() || !lido.valor)
                textos.append(lido.recusa.isEmpty() ? QString() : escrito);
            else
                textos.append(textoDoValor(campo, lido.valor));
        }
        primeiras.push_back(std::move(linha));
    }
    return primeiras;
}

QStringList Importacao::camposIncluidos() const
{
    QStringList nomes;
    for (const Campo& campo : camposConferidos())
        nomes.append(campo.nome);
    return nomes;
}

// Gives the fields in the order of the values in each valid row, so they can be paired by
// position.
std::vector<Campo> Importacao::camposConferidos() const
{
    std::vector<Campo> campos;
    for (const int i : incluidas_)
        campos.push_back(campos_[size_t(colunas_[size_t(i)].campo)]);
    return campos;
}
