/*
 * Fills the «» marks of a text from each record and lays the results out as pages, one record
 * after another. comecar fixes the page size, proximaPagina appends pairs of record and page to
 * paginas_, and pintar looks a pair up and draws that slice of the letter. Both get the letter
 * from documento, which keeps a single letter laid out, so comecar has to run first.
 */
#include "maladireta.h"

#include "camposdaimpressao.h"
#include "relatorio.h"
#include "tabledataset.h"

#include <QAbstractTextDocumentLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QRegularExpression>
#include <QTextDocument>
#include <cmath>

namespace {

const QRegularExpression& marca()
{
    // Neither bracket may appear inside a mark, so in "«a «Nome»" just «Nome» matches, and an
    // empty «» stays plain text.
    static const QRegularExpression m(QStringLiteral("«([^«»]+)»"));
    return m;
}

}  // namespace

MalaDireta::MalaDireta(const TableDataset& dados, QString modelo, bool html)
    : dados_(dados), modelo_(std::move(modelo)), html_(html)
{
}

MalaDireta::~MalaDireta() = default;

namespace {

int campoDaMarca(const TableDataset& dados, const QString& nome)
{
    const QString procurado = nome.trimmed();
    // The first field in order wins, by its shown name or its own; the key is not among these
    // fields, so «index» does not reach it.
    for (int c : impressao::camposImpressos(dados))
        if (impressao::nomeImpresso(dados.field(c)).compare(procurado, Qt::CaseInsensitive) == 0 ||
            dados.field(c).nome.compare(procurado, Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}

}  // namespace

QString MalaDireta::carta(qsizetype registro) const
{
    QString texto;
    qsizetype desde = 0;
    // For "Olá «Nome»!" the match spans 4 to 10: "Olá " is copied, then the value, and desde = 10
    // leaves "!" for the tail.
    for (auto m = marca().globalMatch(modelo_); m.hasNext();) {
        const QRegularExpressionMatch achada = m.next();
        texto += QStringView(modelo_).mid(desde, achada.capturedStart() - desde);
        desde = achada.capturedEnd();
        const int campo = campoDaMarca(dados_, achada.captured(1));
        if (campo < 0) {
            texto += achada.captured();  // left as written: the user sees what did not match
            continue;
        }
        const QString valor = impressao::valorImpresso(impressao::semMascara(dados_.field(campo)),
                                                       dados_.textAt(int(registro), campo));
        // Escaping must come before the line-break tags go in, or they would be escaped as well.
        texto += html_ ? valor.toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>"))
                       : valor;
    }
    texto += QStringView(modelo_).mid(desde);
    return texto;
}

QStringList MalaDireta::marcasDesconhecidas() const
{
    QStringList desconhecidas;
    for (auto m = marca().globalMatch(modelo_); m.hasNext();) {
        const QString nome = m.next().captured(1);
        if (campoDaMarca(dados_, nome) < 0 && !desconhecidas.contains(nome))
            desconhecidas.append(nome);
    }
    return desconhecidas;
}

void MalaDireta::comecar(QPagedPaintDevice& dispositivo)
{
    dispositivo_ = &dispositivo;
    const QRect area = dispositivo.pageLayout().paintRectPixels(dispositivo.logicalDpiY());
    largura_ = area.width();
    altura_ = area.height();
    paginas_.clear();
    // The kept letter was laid out for the previous page size, so it is dropped too.
    registroGuardado_ = -1;
    documento_.reset();
}

QTextDocument& MalaDireta::documento(qsizetype registro)
{
    if (registro != registroGuardado_ || !documento_) {
        documento_ = std::make_unique<QTextDocument>();
        // Text is measured for this device, so the one given to comecar must still exist when
        // letters are laid out or painted.
        documento_->documentLayout()->setPaintDevice(dispositivo_);
        QFont fonte = Relatorio::fonte();
        fonte.setPointSizeF(11);
        documento_->setDefaultFont(fonte);
        documento_->setDocumentMargin(0);
        documento_->setPageSize(QSizeF(largura_, altura_));
        if (html_)
            documento_->setHtml(carta(registro));
        else
            documento_->setPlainText(carta(registro));
        registroGuardado_ = registro;
    }
    return *documento_;
}

bool MalaDireta::proximaPagina()
{
    if (dados_.recordCount() == 0) {
        if (!paginas_.empty())
            return false;
        paginas_.push_back({-1, 0});  // the one blank page of nothing to print
        return true;
    }
    if (paginas_.empty()) {
        paginas_.push_back({0, 0});
        return true;
    }
    // These are copies, so push_back may move the vector's elements without harming them.
    auto [registro, pagina] = paginas_.back();
    if (pagina + 1 < documento(registro).pageCount())
        paginas_.push_back({registro, pagina + 1});
    else if (registro + 1 < dados_.recordCount())
        paginas_.push_back({registro + 1, 0});
    else
        return false;
    return true;
}

int MalaDireta::estimar() const
{
    if (paginas_.empty() || paginas_.back().first < 0)
        return std::max(1, dados_.recordCount());
    // Scales the pages per letter begun to all records: 3 pages over 2 letters, with 10 records,
    // give 15.
    const qsizetype cartas = paginas_.back().first + 1;
    return int(std::ceil(double(paginas_.size()) * dados_.recordCount() / double(cartas)));
}

void MalaDireta::pintar(int pagina, QPainter& pintor)
{
    const auto [registro, dentro] = paginas_[size_t(pagina)];
    if (registro < 0)
        return;
    QTextDocument& carta = documento(registro);
    pintor.save();
    // With altura_ at 1000, page 2 of a letter (from 0) moves up 2000 and is clipped to 2000–3000;
    // the clip is set after the translation, so it is in the document's coordinates.
    pintor.translate(0, -dentro * altura_);
    QAbstractTextDocumentLayout::PaintContext contexto;
    contexto.clip = QRectF(0, dentro * altura_, largura_, altura_);
    contexto.palette.setColor(QPalette::Text, Qt::black);  // paper is white
    pintor.setClipRect(contexto.clip);
    carta.documentLayout()->draw(&pintor, contexto);
    pintor.restore();
}
