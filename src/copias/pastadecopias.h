#pragma once

#include "arquivodecopia.h"
#include "dberror.h"

#include <QCoreApplication>
#include <QList>
#include <QString>
#include <optional>

// A copy found in the folder.
struct CopiaNaPasta {
    QString arquivo;  // its whole path
    NomeDeCopia nome;
    qint64 tamanho = 0;
    std::optional<ResumoDaCopia> resumo;  // nothing when it cannot be read
    QString problema;                     // then, why not
};

// The folder where copies are kept, and the user's choices about copies: by default
// "Tabelora/Cópias de segurança" in the desktop's documents folder, or one the user chose (a
// USB stick, a network folder). A folder the user chose is never made by the program: when it
// is missing (a stick not plugged in), that is said when a copy is due.
class PastaDeCopias {
    Q_DECLARE_TR_FUNCTIONS(PastaDeCopias)
public:
    explicit PastaDeCopias(QString caminho = escolhida());

    static QString padrao();
    // The folder the user chose, or the default.
    static QString escolhida();
    // Keeps the user's choice for the next runs; the default's own path forgets it.
    static void escolher(const QString& caminho);

    // Whether copies are made on their own: on the program's private database unless the user
    // turned them off; on a network server only when the user turned them on (its
    // administrator usually keeps copies of it).
    static bool automaticas(bool bancoParticular);
    static void setAutomaticas(bool bancoParticular, bool ligadas);

    const QString& caminho() const { return caminho_; }

    // Makes sure a copy can be written here now: the default folder is made when it is missing;
    // another missing folder, one that cannot be written, or one with less free space than
    // `tamanhoPrevisto`, raises DbError saying so.
    void exigirGravavel(qint64 tamanhoPrevisto = 0) const;
    // What the user is told when writing a copy here failed with the system's error `erro`.
    DbError erroAoGravar(int erro) const;

    // The copies in the folder, the newest first; one being written (or cut short) never.
    QList<CopiaNaPasta> listar() const;
    // The size of the newest copy: about the size of the next one.
    qint64 tamanhoDaUltima() const;
    // When the newest automatic copy was made; nothing when there is none.
    std::optional<QDateTime> ultimaAutomatica() const;
    // Removes the automatic copies that the retention does not keep; returns their names. The
    // user's own copies and those made before a restore stay until the user removes them.
    QStringList aplicarRetencao() const;
    // Removes what copies cut short left behind (the program killed while writing one), once it
    // is a day older than `agora`: a copy that another computer writes there now is left alone.
    void limparInterrompidas(const QDateTime& agora) const;

private:
    QString caminho_;
};
