/*
 * Lets the user choose between a private database and a network server, tries the server in the
 * background and stores the choice. Edits in the fields run atualizar(), which reads them back
 * through digitada() and derives the TLS box, the warning, the password hint and which buttons
 * work. testar() hands the same reading to a thread, whose answer returns through the event queue
 * to mostrarTeste(). A success there fills aprovada_, and under the network choice Salvar stays
 * off until aprovada_ matches the fields. salvar() moves the program first and stores the settings
 * only after that.
 */
#include "tfrmusoemrede.h"

#include "cofredesenhas.h"
#include "connection.h"
#include "cursorocupado.h"
#include "dberror.h"
#include "devolverfoco.h"
#include "guarda.h"
#include "mensagens.h"
#include "nomeado.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>
#include <thread>

namespace {

bool mesmaSeguranca(const ConnectionSettings& a, const ConnectionSettings& b)
{
    return a.tls == b.tls && a.semTls == b.semTls;
}

// The timeouts are left out of the comparison: testar() changes them in the copy that becomes
// aprovada_, so comparing them would make an approved server look different from the fields
// whenever the usual timeouts are not those of the test.
bool mesmoServidor(const ConnectionSettings& a, const ConnectionSettings& b)
{
    return a.host == b.host && a.port == b.port && a.user == b.user && a.password == b.password &&
           mesmaSeguranca(a, b) && a.caFile == b.caFile;
}

// The hosts of a list, without their ports; none while the list is not yet valid.
QStringList nomesDosHosts(const ConnectionSettings& servidor)
{
    QStringList nomes;
    // A half-typed list makes hostAddresses() raise DbError, which is ordinary here because
    // atualizar() runs at each keystroke. The error becomes an empty list: digitada() then exempts
    // no host, and the automatic choice leaves the TLS box unticked.
    try {
        for (const HostAddress& endereco : hostAddresses(servidor))
            if (!endereco.host.isEmpty())
                nomes.append(endereco.host);
    } catch (const DbError&) {
        return {};
    }
    return nomes;
}

// The hosts that the settings reach without TLS although they are not on this computer.
QStringList semTlsNaRede(const ConnectionSettings& servidor)
{
    QStringList nomes;
    for (const QString& host : nomesDosHosts(servidor))
        if (!nesteComputador(host) && !tlsExigido(servidor, host))
            nomes.append(host);
    return nomes;
}

}  // namespace

// Builds every widget first, then makes the first choice, then the connections, and calls
// atualizar() last, since that method reads nearly all of the widgets. With `particular` true,
// `atual` does not describe a network server, so its host, user and password are not offered.
TFrmUsoEmRede::TFrmUsoEmRede(const ConnectionSettings& atual, bool particular, CofreDeSenhas& cofre,
                             Mensagens& mensagens, std::function<void(const Configuracao&)> trocar,
                             QWidget* parent)
    : QDialog(parent),
      atual_(atual),
      cofre_(cofre),
      mensagens_(mensagens),
      trocar_(std::move(trocar))
{
    setObjectName(QStringLiteral("FrmUsoEmRede"));
    devolverFocoAoFechar(this);
    setWindowTitle(tr("Uso em Rede"));
    auto* layout = new QVBoxLayout(this);

    RadioParticular =
        nomeado(new QRadioButton(tr("Banco &particular deste computador")), "RadioParticular");
    RadioRede = nomeado(new QRadioButton(tr("Servidor da &rede")), "RadioRede");
    layout->addWidget(RadioParticular);
    layout->addWidget(RadioRede);

    auto* campos = new QFormLayout;
    campos->setContentsMargins(24, 0, 0, 0);
    EditServidor = nomeado(new QLineEdit(particular ? QString() : atual.host), "EditServidor");
    EditServidor->setToolTip(
        tr("Um nome ou endereço, ou vários separados por vírgulas (os nós "
           "de um cluster), tentados em ordem."));
    EditServidor->setMinimumWidth(320);
    EditPorta = nomeado(new QSpinBox, "EditPorta");
    // The range must come before the value: a QSpinBox stops at 99 by default, so a port of 3306
    // set first would be cut to 99.
    EditPorta->setRange(1, 65535);
    EditPorta->setValue(int(atual.port));
    EditUsuario = nomeado(new QLineEdit(particular ? QString() : atual.user), "EditUsuario");
    // The stored password is never shown: an empty box keeps it.
    EditSenha = nomeado(new QLineEdit, "EditSenha");
    EditSenha->setEchoMode(QLineEdit::Password);
    senhaGuardada_ = !particular && !atual.password.isEmpty();
    CheckTls = nomeado(new QCheckBox(tr("Conexão segura (&TLS)")), "CheckTls");
    LabelTls = nomeado(new QLabel, "LabelTls");
    LabelTls->setWordWrap(true);
    EditCa = nomeado(new QLineEdit(atual.caFile), "EditCa");
    EditCa->setPlaceholderText(tr("opcional (arquivo .pem)"));
    EditCa->setToolTip(
        tr("O certificado da autoridade que assinou o do servidor. Sem ele, vale "
           "o repositório de certificados do sistema."));
    BtnCa = nomeado(new QPushButton(tr("Procurar…")), "BtnCa");
    auto* linhaDoCa = new QHBoxLayout;
    linhaDoCa->addWidget(EditCa, 1);
    linhaDoCa->addWidget(BtnCa);
    campos->addRow(tr("Ser&vidor:"), EditServidor);
    campos->addRow(tr("P&orta:"), EditPorta);
    campos->addRow(tr("&Usuário:"), EditUsuario);
    campos->addRow(tr("S&enha:"), EditSenha);
    campos->addRow(QString(), CheckTls);
    campos->addRow(QString(), LabelTls);
    auto* rotuloDoCa = new QLabel(tr("Certificado C&A:"));
    rotuloDoCa->setBuddy(EditCa);  // a row of a layout gets no buddy by itself
    campos->addRow(rotuloDoCa, linhaDoCa);
    layout->addLayout(campos);

    BtnTestar = nomeado(new QPushButton(tr("Testar &conexão")), "BtnTestar");
    LabelResultado = nomeado(new QLabel, "LabelResultado");
    LabelResultado->setWordWrap(true);
    // Room for three lines from the start, so that a longer answer does not shift the rest of the
    // window.
    LabelResultado->setMinimumHeight(LabelResultado->fontMetrics().lineSpacing() * 3);
    LabelResultado->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* linhaDoTeste = new QHBoxLayout;
    linhaDoTeste->addWidget(BtnTestar, 0, Qt::AlignTop);
    linhaDoTeste->addWidget(LabelResultado, 1);
    layout->addLayout(linhaDoTeste);

    auto* botoes = new QDialogButtonBox;
    BtnSalvar =
        nomeado(botoes->addButton(tr("&Salvar"), QDialogButtonBox::AcceptRole), "BtnSalvar");
    BtnCancelar =
        nomeado(botoes->addButton(tr("Cancelar"), QDialogButtonBox::RejectRole), "BtnCancelar");
    layout->addWidget(botoes);

    (particular ? RadioParticular : RadioRede)->setChecked(true);
    // One radio button is enough: the two exclude each other, so choosing either one toggles this
    // one. It is connected after the first choice is set, so that choice does not run atualizar()
    // early.
    connect(RadioRede, &QRadioButton::toggled, this, guardado(this, &TFrmUsoEmRede::atualizar));
    // textChanged also fires for setText(), so a certificate picked in escolherCa() drops an
    // earlier approval just as typing does.
    for (QLineEdit* caixa : {EditServidor, EditUsuario, EditSenha, EditCa})
        connect(caixa, &QLineEdit::textChanged, this, guardado(this, &TFrmUsoEmRede::atualizar));
    connect(EditPorta, &QSpinBox::valueChanged, this, guardado(this, &TFrmUsoEmRede::atualizar));
    // Before atualizar(), which sets the box by itself only while the user has not; its own
    // changes are not signalled.
    connect(CheckTls, &QCheckBox::toggled, this, [this] { tlsEscolhido_ = true; });
    connect(CheckTls, &QCheckBox::toggled, this, guardado(this, &TFrmUsoEmRede::atualizar));
    connect(BtnCa, &QPushButton::clicked, this, guardado(this, &TFrmUsoEmRede::escolherCa));
    connect(BtnTestar, &QPushButton::clicked, this, guardado(this, &TFrmUsoEmRede::testar));
    connect(BtnSalvar, &QPushButton::clicked, this, guardado(this, &TFrmUsoEmRede::salvar));
    connect(BtnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    atualizar();
}

bool TFrmUsoEmRede::senhaGuardadaVale(const ConnectionSettings& servidor) const
{
    return senhaGuardada_ && servidor.host == atual_.host && servidor.port == atual_.port &&
           servidor.user == atual_.user && mesmaSeguranca(servidor, atual_);
}

// Starts from atual_ so that settings without a box in this window, such as the timeouts, are
// carried over unchanged.
ConnectionSettings TFrmUsoEmRede::digitada() const
{
    ConnectionSettings servidor = atual_;
    servidor.host = EditServidor->text().trimmed();
    // A socket carried over from the settings in use would not belong to the host typed.
    servidor.socket.clear();
    servidor.port = unsigned(EditPorta->value());
    servidor.user = EditUsuario->text().trimmed();
    // The stored password goes only where it was used before, never to another server or user.
    servidor.password = EditSenha->text().isEmpty() && senhaGuardadaVale(servidor)
                            ? atual_.password
                            : EditSenha->text();
    // Off, TLS is turned off for the hosts typed that would need it, and for them alone.
    servidor.tls = CheckTls->isChecked();
    // Rebuilt from nothing at each call, so a host taken out of the box loses its exemption too.
    // With TLS off and "db1, localhost" typed, the list holds db1 alone.
    servidor.semTls.clear();
    if (!servidor.tls)
        for (const QString& host : nomesDosHosts(servidor))
            if (!nesteComputador(host))
                servidor.semTls.append(host);
    // Without TLS the certificate has no use; emptying it keeps the text left in the disabled box
    // out of the comparison with aprovada_ and out of what is saved.
    servidor.caFile = servidor.tls ? EditCa->text().trimmed() : QString();
    return servidor;
}

// Derives the whole state of the window from the fields, so it can be called again at any time.
// The TLS box is settled first, because digitada() reads it and all that follows depends on that
// reading.
void TFrmUsoEmRede::atualizar()
{
    const bool rede = RadioRede->isChecked();
    if (!tlsEscolhido_) {
        // The servers in use as the settings say; any other as its kind of host asks.
        const QString digitado = EditServidor->text().trimmed();
        // If the settings exempt db1 from TLS, typing db1 leaves the box off as they say; typing
        // db2 starts from default settings, so an exemption made for one server does not pass to
        // another.
        ConnectionSettings regra = digitado == atual_.host ? atual_ : ConnectionSettings{};
        regra.host = digitado;
        const QStringList hosts = nomesDosHosts(regra);
        // Without the blocker, this setChecked() would run the slot that sets tlsEscolhido_, and
        // the box would stop following the hosts after its first automatic change. It would also
        // call atualizar() from within itself.
        const QSignalBlocker semAviso(CheckTls);
        // One host that requires TLS ticks the box for the whole list, since there is a single box
        // for all of them.
        CheckTls->setChecked(std::any_of(hosts.cbegin(), hosts.cend(), [&](const QString& host) {
            return tlsExigido(regra, host);
        }));
    }
    const ConnectionSettings servidor = digitada();
    const QStringList abertos = rede ? semTlsNaRede(servidor) : QStringList();
    LabelTls->setVisible(!abertos.isEmpty());
    LabelTls->setText(
        tr("Sem conexão segura: a senha e os dados vão pela rede sem criptografia até %1, porque o "
           "TLS foi desligado para este servidor. Marque \"Conexão segura (TLS)\" para usá-lo.")
            .arg(abertos.join(QStringLiteral(", "))));
    EditSenha->setPlaceholderText(
        senhaGuardadaVale(servidor) ? tr("guardada; deixe em branco para mantê-la") : QString());
    // Testar is also off while a test runs, so two tests cannot overlap. The other fields stay
    // open to editing meanwhile.
    for (QWidget* campo : std::initializer_list<QWidget*>{EditServidor, EditPorta, EditUsuario,
                                                          EditSenha, CheckTls, BtnTestar})
        campo->setEnabled(rede && (campo != BtnTestar || !testando_));
    EditCa->setEnabled(rede && CheckTls->isChecked());
    BtnCa->setEnabled(EditCa->isEnabled());
    BtnTestar->setDefault(rede && !aprovada_);
    const bool aprovada = aprovada_ && mesmoServidor(*aprovada_, servidor);
    // The private database needs no test, but a running test holds Salvar back for either choice.
    BtnSalvar->setEnabled(!testando_ && (!rede || aprovada));
    BtnSalvar->setDefault(BtnSalvar->isEnabled());
    // After a test of port 3306, changing it to 3307 drops the approval, and going back to 3306
    // needs a new test. Switching to the private database and back drops nothing, because this is
    // done only under the network choice.
    if (rede && aprovada_ && !aprovada) {
        aprovada_.reset();
        LabelResultado->setText(tr("Teste a conexão de novo: os dados mudaram."));
    }
}

void TFrmUsoEmRede::escolherCa()
{
    const QString arquivo =
        QFileDialog::getOpenFileName(this, tr("Certificado da autoridade (CA)"), EditCa->text(),
                                     tr("Certificados (*.pem *.crt *.cer);;Todos os arquivos (*)"));
    if (!arquivo.isEmpty())
        EditCa->setText(arquivo);
}

void TFrmUsoEmRede::testar()
{
    // A copy of the fields as they are now: the thread tests this copy, whatever is typed in the
    // meantime.
    ConnectionSettings alvo = digitada();
    if (alvo.host.isEmpty()) {
        LabelResultado->setText(tr("Informe o nome ou o endereço do servidor."));
        EditServidor->setFocus();
        return;
    }
    // Only the test's copy gets the short limits; salvar() reads the fields again and so keeps the
    // usual ones.
    alvo.connectTimeout = kTempoDoTeste;
    alvo.readTimeout = kTempoDoTeste;
    alvo.writeTimeout = kTempoDoTeste;
    // Both are set before atualizar(), which turns Testar and Salvar off from them. An earlier
    // approval must not outlive the start of a new test.
    testando_ = true;
    aprovada_.reset();
    LabelResultado->setText(tr("Testando a conexão…"));
    atualizar();
    // The answer comes back to this window only if it is still open.
    QPointer<TFrmUsoEmRede> janela(this);
    // Detached, so that closing the window does not wait for the network. The thread touches no
    // widget, as Qt allows that only in the main thread: it gathers either a result or an error
    // text and posts it.
    std::thread([janela, alvo] {
        std::optional<ResultadoDoTeste> achado;
        QString falha;
        try {
            achado = testarConexao(alvo);
        } catch (const DbError& erro) {
            falha = erro.userText();
            if (!erro.serverMessage().isEmpty())
                falha += QStringLiteral(" (") + erro.serverMessage() + QLatin1Char(')');
        }
        // Posted to the application and not to the window, which may be gone by then. The queued
        // call runs in the main thread, where the window lives, so it cannot be destroyed between
        // the check and the call.
        QMetaObject::invokeMethod(
            qApp,
            [janela, alvo, achado, falha] {
                if (janela)
                    executarGuardado([&] { janela->mostrarTeste(alvo, achado, falha); });
            },
            Qt::QueuedConnection);
    }).detach();
}

// `falha` counts only when `achado` is empty. Of the three outcomes, only a server with the
// database present is approved; a user who cannot create tables there is approved as well.
void TFrmUsoEmRede::mostrarTeste(const ConnectionSettings& alvo,
                                 const std::optional<ResultadoDoTeste>& achado,
                                 const QString& falha)
{
    testando_ = false;
    if (!achado) {
        LabelResultado->setText(falha);
    } else if (!achado->temBanco) {
        LabelResultado->setText(
            tr("Conectado ao servidor (versão %1), mas o banco de dados tabelora não existe nele "
               "ou este usuário não tem acesso a ele. Peça ao administrador do servidor que o "
               "crie ou dê acesso a ele.")
                .arg(achado->versao));
    } else {
        // What was tested is approved, not what the fields hold now. If they were edited during
        // the test, the atualizar() below finds the difference, drops the approval and replaces
        // the success text.
        aprovada_ = alvo;
        LabelResultado->setText(
            (achado->podeCriarTabelas
                 ? tr("Conexão bem-sucedida: servidor versão %1, banco de dados tabelora "
                      "presente; este usuário pode criar cadastros.")
                 : tr("Conexão bem-sucedida: servidor versão %1, banco de dados tabelora "
                      "presente; este usuário não pode criar cadastros, só usar os que existem."))
                .arg(achado->versao));
    }
    atualizar();
    Q_EMIT testeConcluido();
}

void TFrmUsoEmRede::salvar()
{
    Configuracao nova;
    nova.bancoConfigurado = RadioRede->isChecked();
    if (nova.bancoConfigurado)
        nova.banco = digitada();
    {
        // The block ends the busy cursor before the message box further down can open. If trocar_
        // raises, accept() is not reached and the window stays open.
        const CursorOcupado ocupado;
        trocar_(nova);  // fails before anything is saved when the database cannot be reached
    }
    if (!nova.bancoConfigurado) {
        // Going back to the private database forgets both the password and the server's settings.
        cofre_.apagar();
        Configuracao::esquecerServidor();
    } else if (cofre_.guardar(nova.banco.password)) {
        // The last argument tells whether the password is written to the settings file: not here,
        // since the store has taken it.
        Configuracao::salvarServidor(nova.banco, false);
    } else {
        Configuracao::salvarServidor(nova.banco, true);
        mensagens_.mensagem(this, tr("Esta área de trabalho não tem um cofre de senhas: a senha "
                                     "foi guardada no arquivo de configurações %1, que só o seu "
                                     "usuário pode ler.")
                                      .arg(Configuracao::arquivo()));
    }
    accept();
}
