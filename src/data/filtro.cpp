#include "filtro.h"

#include "dberror.h"
#include "valores.h"

#include <QCoreApplication>
#include <QHash>

namespace {

// This file's texts, under one context for the translation tools.
struct Textos {
    Q_DECLARE_TR_FUNCTIONS(Filtro)
};

// Walks the filter text; every method raises DbError at the first thing it cannot read.
class Leitor {
public:
    explicit Leitor(const QString& texto) : texto_(texto) {}

    bool fim()
    {
        pularEspacos();
        return pos_ >= texto_.size();
    }

    // A field name: letters, digits and "_", or any text between backquotes (a doubled
    // backquote stands for one), as names folded from what users type may hold "(", "$" or
    // "-". A long OR-chain names the same field again and again: the previous name is reused
    // instead of copied.
    QString nome(const QString& anterior)
    {
        pularEspacos();
        if (pos_ < texto_.size() && texto_[pos_] == u'`')
            return nomeEntreCrases();
        const qsizetype inicio = pos_;
        while (pos_ < texto_.size() && (texto_[pos_].isLetterOrNumber() || texto_[pos_] == u'_'))
            ++pos_;
        if (pos_ == inicio)
            falhar(Textos::tr("nome de campo esperado"));
        const QStringView nome = QStringView(texto_).sliced(inicio, pos_ - inicio);
        return nome == anterior ? anterior : nome.toString();
    }

    // Takes `c` when it comes next.
    bool aceitar(QChar c)
    {
        pularEspacos();
        if (pos_ >= texto_.size() || texto_[pos_] != c)
            return false;
        ++pos_;
        return true;
    }

    // A word of letters, possibly empty.
    QString palavra()
    {
        pularEspacos();
        const qsizetype inicio = pos_;
        while (pos_ < texto_.size() && texto_[pos_].isLetter())
            ++pos_;
        return texto_.mid(inicio, pos_ - inicio);
    }

    void esperar(QChar c)
    {
        pularEspacos();
        if (pos_ >= texto_.size() || texto_[pos_] != c)
            falhar(Textos::tr("\"%1\" esperado").arg(c));
        ++pos_;
    }

    // "OR" between two comparisons, in any case, followed by a blank.
    void esperarOu()
    {
        pularEspacos();
        if (QStringView(texto_).mid(pos_, 2).compare(u"OR", Qt::CaseInsensitive) != 0 ||
            pos_ + 2 >= texto_.size() || !texto_[pos_ + 2].isSpace())
            falhar(Textos::tr("OR esperado"));
        pos_ += 2;
    }

    // Returns the value's text and says what kind of literal it is.
    QString valor(bool& texto, bool& decimal)
    {
        pularEspacos();
        texto = decimal = false;
        if (pos_ < texto_.size() && texto_[pos_] == u'\'')
            return textoEntreAspas(texto);
        const qsizetype inicio = pos_;
        if (pos_ < texto_.size() && (texto_[pos_] == u'-' || texto_[pos_] == u'+'))
            ++pos_;
        const qsizetype digitos = pularDigitos();
        valorInteiro_ = 0;
        bool cabe = digitos <= 18;
        for (qsizetype i = pos_ - digitos; cabe && i < pos_; ++i)
            valorInteiro_ = valorInteiro_ * 10 + texto_[i].digitValue();
        if (inicio < texto_.size() && texto_[inicio] == u'-')
            valorInteiro_ = -valorInteiro_;
        if (pos_ < texto_.size() && texto_[pos_] == u'.') {
            ++pos_;
            decimal = true;
            if (pularDigitos() == 0)
                falhar(Textos::tr("número incompleto"));
        }
        if (digitos == 0 || (pos_ < texto_.size() && !texto_[pos_].isSpace()))
            falhar(Textos::tr("valor esperado"));
        // A long integer is kept as a decimal text, which compares by value all the same.
        decimal = decimal || !cabe;
        return decimal ? texto_.mid(inicio, pos_ - inicio) : QString();
    }

    int64_t valorInteiro() const { return valorInteiro_; }

private:
    QString nomeEntreCrases()
    {
        const QString nome = entre(u'`', Textos::tr("crase sem fechamento"));
        if (nome.isEmpty())
            falhar(Textos::tr("nome de campo esperado"));
        return nome;
    }

    QString textoEntreAspas(bool& texto)
    {
        texto = true;
        return entre(u'\'', Textos::tr("aspas sem fechamento"));
    }

    // The text up to the closing `marca`, where a doubled one stands for itself.
    QString entre(QChar marca, const QString& semFechamento)
    {
        QString lido;
        for (++pos_; pos_ < texto_.size(); ++pos_) {
            if (texto_[pos_] != marca) {
                lido += texto_[pos_];
            } else if (pos_ + 1 < texto_.size() && texto_[pos_ + 1] == marca) {
                lido += marca;
                ++pos_;
            } else {
                ++pos_;
                return lido;
            }
        }
        falhar(semFechamento);
    }

    qsizetype pularDigitos()
    {
        const qsizetype inicio = pos_;
        while (pos_ < texto_.size() && texto_[pos_].isDigit())
            ++pos_;
        return pos_ - inicio;
    }

    void pularEspacos()
    {
        while (pos_ < texto_.size() && texto_[pos_].isSpace())
            ++pos_;
    }

    [[noreturn]] void falhar(const QString& motivo) const
    {
        throw DbError(
            Textos::tr("O filtro não pode ser lido: %1 na posição %2.").arg(motivo).arg(pos_ + 1),
            {}, 0, texto_.left(200));
    }

    const QString& texto_;
    qsizetype pos_ = 0;
    int64_t valorInteiro_ = 0;
};

// Reads a quoted date as the filter takes it: its first ten characters, yyyy-mm-dd, parts
// without a number counting as zero.
std::optional<int64_t> dataDoFiltro(const QString& texto)
{
    const QStringList partes = texto.left(10).split(QLatin1Char('-'));
    return valores::diaDoCalendario(valores::parteNumerica(partes.value(0)),
                                    valores::parteNumerica(partes.value(1)),
                                    valores::parteNumerica(partes.value(2)));
}

int64_t horaDoFiltro(const QString& texto)
{
    const QStringList partes = texto.split(QLatin1Char(':'));
    return valores::parteNumerica(partes.value(0)) * 3600 +
           valores::parteNumerica(partes.value(1)) * 60 + valores::parteNumerica(partes.value(2));
}

// The value of a decimal literal without a fraction.
std::optional<int64_t> inteiroDoDecimal(const QString& texto)
{
    const QByteArray canonico = valores::decimalCanonico(texto.toLatin1());
    bool ok = false;
    const qlonglong valor = canonico.toLongLong(&ok);
    return ok ? std::optional<int64_t>(valor) : std::nullopt;
}

}  // namespace

QString Filtro::textoDoLiteral(const Comparacao& c)
{
    return c.tipo == Literal::Inteiro ? QString::number(c.inteiro) : c.valor;
}

Filtro Filtro::ler(const QString& texto)
{
    Filtro filtro;
    Leitor leitor(texto);
    if (leitor.fim())
        return filtro;
    QString anterior;
    for (;;) {
        Comparacao c;
        c.campo = anterior = leitor.nome(anterior);
        leitor.esperar(u'=');
        bool ehTexto = false;
        bool ehDecimal = false;
        c.valor = leitor.valor(ehTexto, ehDecimal);
        c.inteiro = leitor.valorInteiro();
        c.tipo = ehTexto ? Literal::Texto : (ehDecimal ? Literal::Decimal : Literal::Inteiro);
        filtro.comparacoes_.push_back(std::move(c));
        if (leitor.fim())
            return filtro;
        leitor.esperarOu();
    }
}

Filtro::Avaliador Filtro::compilar(const std::vector<Campo>& campos,
                                   const std::vector<Coluna>& colunas, bool semCaixa) const
{
    Avaliador avaliador;
    avaliador.todas_ = comparacoes_.empty();
    std::vector<int> grupoDoCampo(campos.size(), -1);
    QHash<QString, int> campoPeloNome;
    for (size_t i = 0; i < campos.size(); ++i)
        campoPeloNome.insert(campos[i].nome.toCaseFolded(), int(i));

    const QString* nomeAnterior = nullptr;
    int campo = -1;
    for (const Comparacao& c : comparacoes_) {
        if (!nomeAnterior || !c.campo.isSharedWith(*nomeAnterior))
            campo = campoPeloNome.value(c.campo.toCaseFolded(), -1);
        nomeAnterior = &c.campo;
        if (campo < 0)
            throw DbError(
                Textos::tr("O filtro cita o campo %1, que o cadastro não tem.").arg(c.campo));
        if (grupoDoCampo[campo] < 0) {
            grupoDoCampo[campo] = int(avaliador.grupos_.size());
            Avaliador::Grupo grupo;
            grupo.coluna = &colunas[campo];
            grupo.semCaixa = semCaixa;
            avaliador.grupos_.push_back(std::move(grupo));
        }
        Avaliador::Grupo& grupo = avaliador.grupos_[grupoDoCampo[campo]];
        const bool numerico = c.tipo != Literal::Texto;
        std::optional<int64_t> numero;
        switch (formaDo(campos[campo].tipo)) {
            case Forma::Inteiro:
                if (c.tipo == Literal::Inteiro)
                    numero = c.inteiro;
                else if (c.tipo == Literal::Decimal)
                    numero = inteiroDoDecimal(c.valor);
                break;
            case Forma::Data:
                numero = numerico ? std::nullopt : dataDoFiltro(c.valor);
                break;
            case Forma::Hora:
                numero = numerico ? std::nullopt : std::optional<int64_t>(horaDoFiltro(c.valor));
                break;
            case Forma::Decimal:
                if (!numerico)
                    break;
                if (!colunas[campo].numerica())
                    grupo.textos.insert(valores::decimalCanonico(textoDoLiteral(c).toLatin1()));
                else  // a value with more places than the column's equals none of its values
                    numero = valores::unidadesDoDecimal(
                        valores::decimalCanonico(textoDoLiteral(c).toLatin1()),
                        campos[campo].casasDecimais);
                break;
            case Forma::Texto: {
                const QString texto = textoDoLiteral(c);
                grupo.textos.insert((semCaixa ? texto.toCaseFolded() : texto).toUtf8());
                break;
            }
        }
        if (numero)
            grupo.numeros.insert(*numero);
    }
    return avaliador;
}

std::optional<std::vector<CampoDaOrdem>> lerOrdem(const QString& texto)
{
    std::vector<CampoDaOrdem> campos;
    Leitor leitor(texto);
    try {
        while (!leitor.fim()) {
            CampoDaOrdem campo{leitor.nome({})};
            const QString direcao = leitor.palavra().toUpper();
            if (direcao != QLatin1String("ASC") && direcao != QLatin1String("DESC") &&
                !direcao.isEmpty())
                return std::nullopt;
            campo.decrescente = direcao == QLatin1String("DESC");
            campos.push_back(std::move(campo));
            if (!leitor.aceitar(u',') && !leitor.fim())
                return std::nullopt;
        }
    } catch (const DbError&) {
        return std::nullopt;  // the reader's own words speak of a filter
    }
    return campos;
}

Filtro::Avaliador Filtro::Avaliador::valorIgual(const Coluna& coluna, const QByteArray& valor)
{
    Grupo grupo;
    grupo.coluna = &coluna;
    grupo.semCaixa = true;
    // Kept as the column keeps its values, so that it compares as they do.
    Coluna procurado = coluna.vazia();
    procurado.acrescentar(valor);
    if (procurado.nulo(0)) {
        // A value that is no value (a zero date) equals nothing.
    } else if (coluna.numerica()) {
        grupo.numeros.insert(procurado.numero(0));
    } else if (coluna.forma() == Forma::Decimal) {
        grupo.textos.insert(valores::decimalCanonico(valor));
    } else {
        grupo.textos.insert(QString::fromUtf8(valor).toCaseFolded().toUtf8());
    }
    Avaliador avaliador;
    avaliador.grupos_.push_back(std::move(grupo));
    return avaliador;
}

bool Filtro::Avaliador::passa(uint32_t linha) const
{
    if (todas_)
        return true;
    for (const Grupo& grupo : grupos_)
        if (grupoPassa(grupo, linha))
            return true;
    return false;
}

bool Filtro::Avaliador::grupoPassa(const Grupo& grupo, uint32_t linha) const
{
    // A row's value made comparable, in memory reused from row to row by each thread.
    thread_local QByteArray buffer;
    const Coluna& coluna = *grupo.coluna;
    if (coluna.nulo(linha))
        return false;  // a field without a value equals nothing
    if (coluna.numerica())
        return grupo.numeros.count(coluna.numero(linha)) > 0;
    if (coluna.forma() == Forma::Decimal) {
        valores::decimalCanonicoEm(coluna.bytes(linha), buffer);
        return grupo.textos.contains(buffer);
    }
    const QByteArrayView valor = coluna.bytes(linha);
    if (!grupo.semCaixa)
        return grupo.textos.contains(QByteArray::fromRawData(valor.data(), valor.size()));
    // ASCII folds letter by letter; any other text goes through Unicode folding.
    buffer.resize(valor.size());
    for (qsizetype i = 0; i < valor.size(); ++i) {
        const char c = valor[i];
        if (static_cast<unsigned char>(c) >= 0x80)
            return grupo.textos.contains(QString::fromUtf8(valor).toCaseFolded().toUtf8());
        buffer[i] = c >= 'A' && c <= 'Z' ? char(c + ('a' - 'A')) : c;
    }
    return grupo.textos.contains(buffer);
}
