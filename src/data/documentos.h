#pragma once

#include "tipodecampo.h"

#include <QByteArray>
#include <QString>

// The documents and addresses Brazilian registers keep: CPF, CNPJ, CEP, phone numbers and
// e-mail addresses, read as people type them and shown as people write them.
namespace documentos {

// What a typed text stands for: the value as it is kept (the digits of a CPF, "01310100" for a
// CEP), or why it is no such document; empty `recusa` when accepted.
struct Lido {
    QByteArray guardado;
    QString recusa;
};
// `tipo` is one of Cpf, Cnpj, Cep, Telefone and Email; `texto` is trimmed and not empty.
Lido ler(TipoDeCampo tipo, const QString& texto);

// A kept value as it is written: "123.456.789-09", "12.345.678/0001-95", "01310-100",
// "(11) 98765-4321". A value another tool kept in another form is shown as it is.
QString exibir(TipoDeCampo tipo, const QString& guardado);

// The text a search looks for in the kept values: punctuation typed with a document is not
// kept with it.
QString semPontuacao(TipoDeCampo tipo, const QString& texto);

// Whether the type is one of those above.
bool ehDocumento(TipoDeCampo tipo);

// The check digits, exposed for their tests: of the first nine digits of a CPF, and of the
// first twelve characters of a CNPJ (digits, or capital letters since the alphanumeric CNPJ).
QByteArray digitosDoCpf(QByteArrayView noveDigitos);
QByteArray digitosDoCnpj(QByteArrayView dozeCaracteres);

}  // namespace documentos
