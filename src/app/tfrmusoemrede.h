#pragma once

#include "configuracao.h"
#include "testedeconexao.h"

#include <QDialog>
#include <functional>
#include <optional>

class CofreDeSenhas;
class Mensagens;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

// "Uso em Rede": which database the program works on, this computer's own or a server of the
// network (one host, or the nodes of a cluster tried in order), over an encrypted link (TLS)
// unless the user turns it off for the servers named there, which the window then says plainly.
// A server is saved only after a test of exactly what is on the screen succeeded; the test runs
// in the background and never holds the window. The password goes to the desktop's secret store,
// or, without one, to the settings file readable by the user alone; it is never shown again.
class TFrmUsoEmRede : public QDialog {
    Q_OBJECT
public:
    // `trocar` moves the program to the chosen database, raising DbError when it cannot.
    TFrmUsoEmRede(const ConnectionSettings& atual, bool particular, CofreDeSenhas& cofre,
                  Mensagens& mensagens, std::function<void(const Configuracao&)> trocar,
                  QWidget* parent = nullptr);

    static constexpr unsigned kTempoDoTeste = 5;  // seconds to connect, and again to answer

    QRadioButton* RadioParticular;
    QRadioButton* RadioRede;
    QLineEdit* EditServidor;
    QSpinBox* EditPorta;
    QLineEdit* EditUsuario;
    QLineEdit* EditSenha;
    // Follows the hosts typed until the user sets it: the settings' choice for the servers in
    // use, on for any other that is not this computer. Off, it turns TLS off for the hosts typed
    // that are not this computer, and for them alone.
    QCheckBox* CheckTls;
    QLabel* LabelTls;  // says when a server of the network is reached without TLS, and why
    QLineEdit* EditCa;
    QPushButton* BtnCa;
    QPushButton* BtnTestar;
    QLabel* LabelResultado;
    QPushButton* BtnSalvar;
    QPushButton* BtnCancelar;

Q_SIGNALS:
    // The test's answer is on the screen.
    void testeConcluido();

private:
    ConnectionSettings digitada() const;
    bool senhaGuardadaVale(const ConnectionSettings& servidor) const;
    void testar();
    void mostrarTeste(const ConnectionSettings& alvo, const std::optional<ResultadoDoTeste>& achado,
                      const QString& falha);
    void atualizar();
    void escolherCa();
    void salvar();

    ConnectionSettings atual_;
    CofreDeSenhas& cofre_;
    Mensagens& mensagens_;
    std::function<void(const Configuracao&)> trocar_;
    std::optional<ConnectionSettings> aprovada_;  // what the last successful test connected with
    bool testando_ = false;
    bool senhaGuardada_ = false;  // the current server's password, kept out of sight
    bool tlsEscolhido_ = false;   // the user set CheckTls
};
