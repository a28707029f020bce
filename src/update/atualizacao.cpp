#include "atualizacao.h"

void VerificarAtualizacao(QWidget*, const QString&, const PublisherSettings&)
{
    // No update channel is wired in yet: the check finds nothing to offer.
}
