#pragma once

#include "configuracao.h"

class QWidget;

// Compares the program's build date with the version text on the publisher's server and offers
// the new installer when they differ. Every failure of the check is silent.
void VerificarAtualizacao(QWidget* dono, const QString& dataDaCompilacao,
                          const PublisherSettings& editora);
