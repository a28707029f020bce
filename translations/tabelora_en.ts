<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="pt_BR">
<context>
    <name>AcoesDesfaziveis</name>
    <message>
        <location filename="../src/records/acoesdesfaziveis.cpp" line="50"/>
        <source>O cadastro não tem uma coluna-chave; nada pode ser desfeito.</source>
        <translation>The cadastro has no key column; nothing can be undone.</translation>
    </message>
    <message>
        <location filename="../src/records/acoesdesfaziveis.cpp" line="58"/>
        <source>um registro</source>
        <translation>a record</translation>
    </message>
    <message>
        <location filename="../src/records/acoesdesfaziveis.cpp" line="74"/>
        <source>O registro não está entre os mostrados pelo filtro; desligue o filtro e tente de novo.</source>
        <translation>The record is not among those the filter shows; turn the filter off and try again.</translation>
    </message>
    <message>
        <location filename="../src/records/acoesdesfaziveis.cpp" line="76"/>
        <source>O registro não existe mais: outro usuário o excluiu.</source>
        <translation>The record no longer exists: another user deleted it.</translation>
    </message>
    <message>
        <location filename="../src/records/acoesdesfaziveis.cpp" line="82"/>
        <source>Restaurando o registro…</source>
        <translation>Restoring the record…</translation>
    </message>
    <message>
        <location filename="../src/records/acoesdesfaziveis.cpp" line="86"/>
        <source>A restauração foi cancelada; o registro não foi restaurado.</source>
        <translation>The restore was cancelled; the record was not restored.</translation>
    </message>
    <message>
        <location filename="../src/records/acoesdesfaziveis.cpp" line="95"/>
        <source>inclusão de %1</source>
        <translation>addition of %1</translation>
    </message>
    <message>
        <location filename="../src/records/acoesdesfaziveis.cpp" line="101"/>
        <source>alteração de %1</source>
        <translation>change of %1</translation>
    </message>
    <message>
        <location filename="../src/records/acoesdesfaziveis.cpp" line="115"/>
        <source>exclusão de %1</source>
        <translation>deletion of %1</translation>
    </message>
    <message>
        <location filename="../src/records/acoesdesfaziveis.cpp" line="138"/>
        <source>Desfazendo…</source>
        <translation>Undoing…</translation>
    </message>
    <message>
        <location filename="../src/records/acoesdesfaziveis.cpp" line="147"/>
        <location filename="../src/records/acoesdesfaziveis.cpp" line="166"/>
        <source>Cancelado; nada foi mudado.</source>
        <translation>Cancelled; nothing was changed.</translation>
    </message>
    <message>
        <location filename="../src/records/acoesdesfaziveis.cpp" line="150"/>
        <source>%1 registro(s) alterado(s) por outro usuário depois ficaram como estão.</source>
        <translation>%1 record(s) changed by another user afterwards were left as they are.</translation>
    </message>
    <message>
        <location filename="../src/records/acoesdesfaziveis.cpp" line="159"/>
        <source>Procurando os registros…</source>
        <translation>Looking for the records…</translation>
    </message>
</context>
<context>
    <name>Agrupamento</name>
    <message>
        <location filename="../src/data/agrupamento.cpp" line="67"/>
        <source>(vazio)</source>
        <translation>(empty)</translation>
    </message>
    <message>
        <location filename="../src/data/seriedografico.cpp" line="17"/>
        <source>outros</source>
        <translation>others</translation>
    </message>
</context>
<context>
    <name>ArquivoDeCopia</name>
    <message>
        <location filename="../src/copias/arquivodecopia.cpp" line="58"/>
        <source>A cópia de segurança %1 está danificada: foi alterada ou cortada depois de feita, e não pode ser usada.</source>
        <translation>The backup %1 is damaged: it was changed or cut short after it was made, and cannot be used.</translation>
    </message>
    <message>
        <location filename="../src/copias/arquivodecopia.cpp" line="67"/>
        <source>Não foi possível abrir o arquivo %1.</source>
        <translation>Could not open the file %1.</translation>
    </message>
    <message>
        <location filename="../src/copias/arquivodecopia.cpp" line="81"/>
        <source>O arquivo %1 não é uma cópia de segurança do Tabelora.</source>
        <translation>The file %1 is not a Tabelora backup.</translation>
    </message>
    <message>
        <location filename="../src/copias/arquivodecopia.cpp" line="260"/>
        <source>Cancelado.</source>
        <translation>Cancelled.</translation>
    </message>
    <message>
        <location filename="../src/copias/arquivodecopia.cpp" line="263"/>
        <source>Não foi possível ler o arquivo %1.</source>
        <translation>Could not read the file %1.</translation>
    </message>
</context>
<context>
    <name>AtualizacaoPelaPlanilha</name>
    <message>
        <location filename="../src/data/atualizacaopelaplanilha.cpp" line="85"/>
        <source>o campo %1 está vazio: a linha não diz qual registro altera.</source>
        <translation>the field %1 is empty: the line does not say which record it changes.</translation>
    </message>
    <message>
        <location filename="../src/data/atualizacaopelaplanilha.cpp" line="92"/>
        <source>a linha %1 do arquivo já traz %2 %3.</source>
        <translation>line %1 of the file already gives %2 %3.</translation>
    </message>
    <message>
        <location filename="../src/data/gravacaodaatualizacao.cpp" line="74"/>
        <source>A atualização falhou. Nada foi gravado.</source>
        <translation>The update failed. Nothing was saved.</translation>
    </message>
    <message>
        <location filename="../src/data/gravacaodaatualizacao.cpp" line="75"/>
        <source>O banco de dados recusou a linha %1 do arquivo. Nada foi gravado.</source>
        <translation>The database refused line %1 of the file. Nothing was saved.</translation>
    </message>
    <message>
        <location filename="../src/data/gravacaodaatualizacao.cpp" line="76"/>
        <source>A atualização foi cancelada. Nada foi gravado.</source>
        <translation>The update was cancelled. Nothing was saved.</translation>
    </message>
    <message>
        <location filename="../src/data/gravacaodaatualizacao.cpp" line="77"/>
        <source>A ligação com o banco de dados caiu. Nada foi gravado.</source>
        <translation>The connection to the database was lost. Nothing was saved.</translation>
    </message>
    <message>
        <location filename="../src/data/gravacaodaatualizacao.cpp" line="78"/>
        <source>A ligação com o banco de dados caiu enquanto a atualização era confirmada, e não foi possível saber se ela foi gravada. Confira o cadastro antes de atualizar pelo arquivo de novo.</source>
        <translation>The connection to the database was lost while the update was being committed, and it could not be known whether it was saved. Check the register before updating from the file again.</translation>
    </message>
    <message>
        <location filename="../src/data/gravacaodaatualizacao.cpp" line="131"/>
        <source>%1 registro(s) foram alterados ou excluídos por outro usuário depois da prévia (linhas %2 do arquivo). Nada foi gravado. Confira esses registros e atualize pelo arquivo de novo.</source>
        <translation>%1 record(s) were changed or deleted by another user after the preview (lines %2 of the file). Nothing was saved. Check those records and update from the file again.</translation>
    </message>
</context>
<context>
    <name>BancoParticular</name>
    <message>
        <location filename="../src/app/bancoparticular.cpp" line="197"/>
        <source>Não foi possível iniciar o banco de dados particular: %1.</source>
        <translation>Could not start the private database: %1.</translation>
    </message>
    <message>
        <location filename="../src/app/bancoparticular.cpp" line="200"/>
        <source>Veja o registro do servidor em %1</source>
        <translation>See the server log at %1</translation>
    </message>
    <message>
        <location filename="../src/app/bancoparticular.cpp" line="211"/>
        <source>não é possível gravar na pasta %1 (%2): ela precisa pertencer ao seu usuário, ou deixar que ele grave nela</source>
        <translation>cannot write to the folder %1 (%2): it must belong to your user, or let your user write to it</translation>
    </message>
    <message>
        <location filename="../src/app/bancoparticular.cpp" line="216"/>
        <source>a pasta %1 não pode ser criada (%2)</source>
        <translation>the folder %1 cannot be created (%2)</translation>
    </message>
    <message>
        <location filename="../src/app/bancoparticular.cpp" line="231"/>
        <source>%1 não pode ser reservado ao usuário (%2)</source>
        <translation>%1 cannot be reserved for the user (%2)</translation>
    </message>
    <message>
        <location filename="../src/app/bancoparticular.cpp" line="257"/>
        <source>o caminho do soquete do servidor, %1, tem %2 bytes, mais que os %3 que o sistema aceita: XDG_DATA_HOME ou XDG_RUNTIME_DIR deve indicar um caminho mais curto</source>
        <translation>the server socket path, %1, is %2 bytes long, more than the %3 the system accepts: XDG_DATA_HOME or XDG_RUNTIME_DIR must point to a shorter path</translation>
    </message>
    <message>
        <location filename="../src/app/bancoparticular.cpp" line="271"/>
        <source>a pasta de dados %1 está incompleta: tem arquivos, mas não a subpasta mysql. Mova-a para outro lugar (ou apague-a, se nada nela tiver valor) e abra o programa de novo, que prepara uma pasta nova</source>
        <translation>the data folder %1 is incomplete: it has files, but not the mysql subfolder. Move it somewhere else (or delete it, if nothing in it is of value) and open the program again, which will prepare a new folder</translation>
    </message>
    <message>
        <location filename="../src/app/bancoparticular.cpp" line="322"/>
        <source>o programa mariadb-install-db não foi encontrado (instale o pacote mariadb-server)</source>
        <translation>the mariadb-install-db program was not found (install the mariadb-server package)</translation>
    </message>
    <message>
        <location filename="../src/app/bancoparticular.cpp" line="344"/>
        <source>a preparação dos dados falhou</source>
        <translation>data preparation failed</translation>
    </message>
    <message>
        <location filename="../src/app/bancoparticular.cpp" line="347"/>
        <source>a pasta %1 não pode ser criada</source>
        <translation>the folder %1 cannot be created</translation>
    </message>
    <message>
        <location filename="../src/app/bancoparticular.cpp" line="355"/>
        <source>o programa mariadbd não foi encontrado (instale o pacote mariadb-server)</source>
        <translation>the mariadbd program was not found (install the mariadb-server package)</translation>
    </message>
    <message>
        <location filename="../src/app/bancoparticular.cpp" line="357"/>
        <source>a pasta de dados %1 não existe</source>
        <translation>the data folder %1 does not exist</translation>
    </message>
    <message>
        <location filename="../src/app/bancoparticular.cpp" line="364"/>
        <source>a pasta %1 não pode ser reservada ao usuário</source>
        <translation>the folder %1 cannot be reserved for the user</translation>
    </message>
    <message>
        <location filename="../src/app/bancoparticular.cpp" line="389"/>
        <source>o programa %1 não pôde ser executado</source>
        <translation>the program %1 could not be run</translation>
    </message>
    <message>
        <location filename="../src/app/bancoparticular.cpp" line="396"/>
        <source>o servidor parou ao iniciar</source>
        <translation>the server stopped while starting</translation>
    </message>
</context>
<context>
    <name>CaixaDeLista</name>
    <message>
        <location filename="../src/records/controledocampo.cpp" line="95"/>
        <source>(fora da lista)</source>
        <translation>(not in the list)</translation>
    </message>
</context>
<context>
    <name>Campo</name>
    <message>
        <location filename="../src/data/campo.cpp" line="160"/>
        <source>%1 não é um número inteiro.</source>
        <translation>%1 is not a whole number.</translation>
    </message>
    <message>
        <location filename="../src/data/campo.cpp" line="164"/>
        <source>o número %1 está fora do limite (de %2 a %3).</source>
        <translation>the number %1 is out of range (%2 to %3).</translation>
    </message>
    <message>
        <location filename="../src/data/campo.cpp" line="175"/>
        <source>%1 não é um número: use a vírgula antes dos centavos e o ponto só entre os milhares, como em 1.234,56.</source>
        <translation>%1 is not a number: use a comma before the cents and a period only between thousands, as in 1.234,56.</translation>
    </message>
    <message>
        <location filename="../src/data/campo.cpp" line="179"/>
        <source>%1 não é um número.</source>
        <translation>%1 is not a number.</translation>
    </message>
    <message numerus="yes">
        <location filename="../src/data/campo.cpp" line="186"/>
        <source>aceita no máximo %n casa(s) decimal(is).</source>
        <translation>
            <numerusform>takes at most %n decimal place.</numerusform>
            <numerusform>takes at most %n decimal places.</numerusform>
        </translation>
    </message>
    <message>
        <location filename="../src/data/campo.cpp" line="189"/>
        <source>o número %1 é grande demais.</source>
        <translation>the number %1 is too large.</translation>
    </message>
    <message>
        <location filename="../src/data/campo.cpp" line="206"/>
        <source>%1 não é um valor em reais.</source>
        <translation>%1 is not an amount in reais.</translation>
    </message>
    <message>
        <location filename="../src/data/campo.cpp" line="221"/>
        <location filename="../src/data/campo.cpp" line="431"/>
        <source>Sim</source>
        <translation>Yes</translation>
    </message>
    <message>
        <location filename="../src/data/campo.cpp" line="223"/>
        <location filename="../src/data/campo.cpp" line="433"/>
        <source>Não</source>
        <translation>No</translation>
    </message>
    <message>
        <location filename="../src/data/campo.cpp" line="225"/>
        <source>%1 não é Sim nem Não.</source>
        <translation>%1 is neither Yes nor No.</translation>
    </message>
    <message>
        <location filename="../src/data/campo.cpp" line="237"/>
        <source>%1 não é uma das opções (%2).</source>
        <translation>%1 is not one of the options (%2).</translation>
    </message>
    <message>
        <location filename="../src/data/campo.cpp" line="247"/>
        <source>o texto é longo demais: cabem 65.535 letras sem acento, menos quando há acentos.</source>
        <translation>the text is too long: it holds 65,535 letters without accents, fewer with accents.</translation>
    </message>
    <message>
        <location filename="../src/data/campo.cpp" line="276"/>
        <source>%1 não é uma data válida.</source>
        <translation>%1 is not a valid date.</translation>
    </message>
    <message>
        <location filename="../src/data/campo.cpp" line="297"/>
        <source>%1 não é uma hora válida.</source>
        <translation>%1 is not a valid time.</translation>
    </message>
    <message numerus="yes">
        <location filename="../src/data/campo.cpp" line="304"/>
        <source>aceita no máximo %n caractere(s).</source>
        <translation>
            <numerusform>takes at most %n character.</numerusform>
            <numerusform>takes at most %n characters.</numerusform>
        </translation>
    </message>
    <message>
        <location filename="../src/data/campo.cpp" line="324"/>
        <source>Valor inválido no campo %1: %2</source>
        <translation>Invalid value in the field %1: %2</translation>
    </message>
    <message>
        <location filename="../src/data/campo.cpp" line="352"/>
        <source>O campo %1 é obrigatório: preencha-o.</source>
        <translation>The field %1 is required: fill it in.</translation>
    </message>
</context>
<context>
    <name>ComandosDoHistorico</name>
    <message>
        <location filename="../src/records/comandosdohistorico.cpp" line="139"/>
        <source>Histórico</source>
        <translation>History</translation>
    </message>
    <message>
        <location filename="../src/records/comandosdohistorico.cpp" line="141"/>
        <source>Desfazer e refazer, o histórico do registro e a lixeira do cadastro</source>
        <translation>Undo and redo, the record&apos;s history and the cadastro&apos;s recycle bin</translation>
    </message>
    <message>
        <location filename="../src/records/comandosdohistorico.cpp" line="142"/>
        <source>&amp;Histórico do registro…</source>
        <translation>Record &amp;history…</translation>
    </message>
    <message>
        <location filename="../src/records/comandosdohistorico.cpp" line="143"/>
        <source>&amp;Lixeira…</source>
        <translation>Recycle &amp;bin…</translation>
    </message>
    <message>
        <location filename="../src/records/comandosdohistorico.cpp" line="144"/>
        <source>&amp;Desfazer %1</source>
        <translation>&amp;Undo %1</translation>
    </message>
    <message>
        <location filename="../src/records/comandosdohistorico.cpp" line="145"/>
        <source>&amp;Desfazer</source>
        <translation>&amp;Undo</translation>
    </message>
    <message>
        <location filename="../src/records/comandosdohistorico.cpp" line="146"/>
        <source>&amp;Refazer %1</source>
        <translation>&amp;Redo %1</translation>
    </message>
    <message>
        <location filename="../src/records/comandosdohistorico.cpp" line="147"/>
        <source>&amp;Refazer</source>
        <translation>&amp;Redo</translation>
    </message>
    <message>
        <location filename="../src/records/comandosdohistorico.cpp" line="163"/>
        <location filename="../src/records/comandosdohistorico.cpp" line="176"/>
        <location filename="../src/records/comandosdohistorico.cpp" line="187"/>
        <source>Cancelado.</source>
        <translation>Cancelled.</translation>
    </message>
    <message>
        <location filename="../src/records/comandosdohistorico.cpp" line="234"/>
        <source>restauração de %1 registro(s)</source>
        <translation>restore of %1 record(s)</translation>
    </message>
</context>
<context>
    <name>Configuracao</name>
    <message>
        <location filename="../src/data/configuracao.cpp" line="134"/>
        <source>Não foi possível gravar o arquivo de configurações %1.</source>
        <translation>Could not save the settings file %1.</translation>
    </message>
</context>
<context>
    <name>Connection</name>
    <message>
        <location filename="../src/data/connection.cpp" line="106"/>
        <source>O endereço do servidor &quot;%1&quot; não é válido: use nome ou nome:porta, com a porta de 1 a 65535.</source>
        <translation>The server address &quot;%1&quot; is not valid: use name or name:port, with a port from 1 to 65535.</translation>
    </message>
    <message>
        <location filename="../src/data/connection.cpp" line="142"/>
        <source>A ligação com o banco de dados caiu.</source>
        <translation>The connection to the database was lost.</translation>
    </message>
    <message>
        <location filename="../src/data/connection.cpp" line="179"/>
        <location filename="../src/data/connection.cpp" line="186"/>
        <location filename="../src/data/connection.cpp" line="203"/>
        <location filename="../src/data/connection.cpp" line="213"/>
        <location filename="../src/data/connection.cpp" line="218"/>
        <source>Não foi possível configurar a conexão com o banco de dados.</source>
        <translation>Could not configure the database connection.</translation>
    </message>
    <message>
        <location filename="../src/data/connection.cpp" line="297"/>
        <source>Memória insuficiente para abrir a conexão com o banco de dados.</source>
        <translation>Not enough memory to open the database connection.</translation>
    </message>
    <message>
        <location filename="../src/data/connection.cpp" line="56"/>
        <source>Não foi possível conectar ao banco de dados.</source>
        <translation>Could not connect to the database.</translation>
    </message>
    <message>
        <location filename="../src/data/connection.cpp" line="167"/>
        <source>O servidor de banco de dados respondeu, mas não faz parte do cluster em funcionamento: está separado dos demais nós ou ainda não se juntou a eles.</source>
        <translation>The database server answered, but it is not part of the working cluster: it is cut off from the other nodes or has not joined them yet.</translation>
    </message>
    <message>
        <location filename="../src/data/connection.cpp" line="170"/>
        <source>Nenhum servidor de banco de dados da lista pode ser usado: os que responderam não fazem parte do cluster em funcionamento (estão separados dos demais nós ou ainda não se juntaram a eles).</source>
        <translation>No database server of the list can be used: those that answered are not part of the working cluster (they are cut off from the other nodes or have not joined them yet).</translation>
    </message>
    <message>
        <location filename="../src/data/connection.cpp" line="262"/>
        <source>O servidor %1 deixou de fazer parte do cluster em funcionamento, e a ligação com ele foi fechada. Tente de novo.</source>
        <translation>The server %1 is no longer part of the working cluster, and the link to it was closed. Try again.</translation>
    </message>
    <message>
        <location filename="../src/data/connection.cpp" line="371"/>
        <location filename="../src/data/connection.cpp" line="395"/>
        <location filename="../src/data/connection.cpp" line="449"/>
        <location filename="../src/data/connection.cpp" line="458"/>
        <source>O banco de dados recusou o comando.</source>
        <translation>The database rejected the command.</translation>
    </message>
    <message>
        <location filename="../src/data/connection.cpp" line="433"/>
        <source>O banco de dados recusou a consulta.</source>
        <translation>The database rejected the query.</translation>
    </message>
    <message>
        <location filename="../src/data/connection.cpp" line="436"/>
        <source>A consulta não devolveu registros.</source>
        <translation>The query returned no records.</translation>
    </message>
    <message>
        <location filename="../src/data/connection.cpp" line="484"/>
        <source>O comando não corresponde aos valores informados.</source>
        <translation>The command does not match the values provided.</translation>
    </message>
    <message>
        <location filename="../src/data/connection.cpp" line="583"/>
        <source>A leitura dos dados foi interrompida.</source>
        <translation>Reading the data was interrupted.</translation>
    </message>
</context>
<context>
    <name>CopiaDoBanco</name>
    <message>
        <location filename="../src/copias/copiadobanco.cpp" line="163"/>
        <source>Cancelado. A cópia de segurança não foi feita.</source>
        <translation>Cancelled. The backup was not made.</translation>
    </message>
    <message>
        <location filename="../src/copias/copiadobanco.cpp" line="170"/>
        <source>A cópia de segurança não foi feita: um cadastro foi alterado enquanto ela era feita. Tente de novo.</source>
        <translation>The backup was not made: a register was changed while it was being made. Try again.</translation>
    </message>
    <message>
        <location filename="../src/copias/copiadobanco.cpp" line="174"/>
        <source>A cópia de segurança não foi feita: seu usuário no servidor não pode ler todos os cadastros.</source>
        <translation>The backup was not made: your user on the server cannot read every register.</translation>
    </message>
    <message>
        <location filename="../src/copias/copiadobanco.cpp" line="178"/>
        <source>A cópia de segurança não foi feita.</source>
        <translation>The backup was not made.</translation>
    </message>
    <message>
        <location filename="../src/copias/copiadobanco.cpp" line="386"/>
        <source>A cópia de segurança não foi feita: o que foi gravado na pasta %1 não confere com o que foi lido do banco de dados.</source>
        <translation>The backup was not made: what was written to the folder %1 does not match what was read from the database.</translation>
    </message>
    <message>
        <location filename="../src/copias/copiadobanco.cpp" line="443"/>
        <source>Seu usuário no servidor não pode ler todos os cadastros, e por isso não pode fazer cópias de segurança deles. Peça ao administrador do servidor a permissão SELECT em todo o banco de dados tabelora.</source>
        <translation>Your user on the server cannot read every register, so it cannot back them up. Ask the server&apos;s administrator for the SELECT privilege on the whole tabelora database.</translation>
    </message>
</context>
<context>
    <name>CopiarComProgresso</name>
    <message>
        <location filename="../src/cadastro/copiacomprogresso.cpp" line="10"/>
        <source>Fazendo a cópia de segurança…</source>
        <translation>Making the backup…</translation>
    </message>
</context>
<context>
    <name>DbError</name>
    <message>
        <location filename="../src/data/resultset.cpp" line="51"/>
        <source>A leitura dos dados foi interrompida.</source>
        <translation>Reading the data was interrupted.</translation>
    </message>
    <message>
        <location filename="../src/data/dberror.cpp" line="38"/>
        <source>O servidor respondeu de forma inesperada.</source>
        <translation>The server answered in an unexpected way.</translation>
    </message>
</context>
<context>
    <name>DialogoDeConflito</name>
    <message>
        <location filename="../src/ui/dialogodeconflito.cpp" line="16"/>
        <source>Atenção</source>
        <translation>Attention</translation>
    </message>
    <message>
        <location filename="../src/ui/dialogodeconflito.cpp" line="21"/>
        <source>Outro usuário alterou este registro enquanto você o editava.</source>
        <translation>Another user changed this record while you were editing it.</translation>
    </message>
    <message>
        <location filename="../src/ui/dialogodeconflito.cpp" line="24"/>
        <source>Este registro foi excluído por outro usuário.</source>
        <translation>This record was deleted by another user.</translation>
    </message>
    <message>
        <location filename="../src/ui/dialogodeconflito.cpp" line="28"/>
        <source>Outro usuário alterou este registro depois que você o leu. Excluir mesmo assim?</source>
        <translation>Another user changed this record after you read it. Delete anyway?</translation>
    </message>
    <message>
        <location filename="../src/ui/dialogodeconflito.cpp" line="38"/>
        <source>Campo</source>
        <translation>Field</translation>
    </message>
    <message>
        <location filename="../src/ui/dialogodeconflito.cpp" line="38"/>
        <source>Como você leu</source>
        <translation>As you read it</translation>
    </message>
    <message>
        <location filename="../src/ui/dialogodeconflito.cpp" line="38"/>
        <source>Como está agora</source>
        <translation>As it is now</translation>
    </message>
    <message>
        <location filename="../src/ui/dialogodeconflito.cpp" line="40"/>
        <source>Como você digitou</source>
        <translation>As you typed it</translation>
    </message>
    <message>
        <location filename="../src/ui/dialogodeconflito.cpp" line="60"/>
        <source>Manter as minhas alterações</source>
        <translation>Keep my changes</translation>
    </message>
    <message>
        <location filename="../src/ui/dialogodeconflito.cpp" line="61"/>
        <source>Usar os valores atuais</source>
        <translation>Use the current values</translation>
    </message>
    <message>
        <location filename="../src/ui/dialogodeconflito.cpp" line="64"/>
        <source>Gravar como novo registro</source>
        <translation>Save as a new record</translation>
    </message>
    <message>
        <location filename="../src/ui/dialogodeconflito.cpp" line="66"/>
        <source>Descartar a alteração</source>
        <translation>Discard the change</translation>
    </message>
    <message>
        <location filename="../src/ui/dialogodeconflito.cpp" line="69"/>
        <source>Excluir mesmo assim</source>
        <translation>Delete anyway</translation>
    </message>
    <message>
        <location filename="../src/ui/dialogodeconflito.cpp" line="72"/>
        <source>Cancelar</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>Documentos</name>
    <message>
        <location filename="../src/data/documentos.cpp" line="71"/>
        <source>%1 não é um CPF: são 11 algarismos, como em 123.456.789-09.</source>
        <translation>%1 is not a CPF: it has 11 digits, as in 123.456.789-09.</translation>
    </message>
    <message>
        <location filename="../src/data/documentos.cpp" line="75"/>
        <source>%1 não é um CPF válido: os dígitos verificadores não conferem.</source>
        <translation>%1 is not a valid CPF: its check digits do not match.</translation>
    </message>
    <message>
        <location filename="../src/data/documentos.cpp" line="88"/>
        <source>%1 não é um CNPJ: são 14 caracteres, como em 12.345.678/0001-95.</source>
        <translation>%1 is not a CNPJ: it has 14 characters, as in 12.345.678/0001-95.</translation>
    </message>
    <message>
        <location filename="../src/data/documentos.cpp" line="93"/>
        <source>%1 não é um CNPJ válido: os dígitos verificadores não conferem.</source>
        <translation>%1 is not a valid CNPJ: its check digits do not match.</translation>
    </message>
    <message>
        <location filename="../src/data/documentos.cpp" line="104"/>
        <source>%1 não é um CEP: são 8 algarismos, como em 01310-100.</source>
        <translation>%1 is not a CEP: it has 8 digits, as in 01310-100.</translation>
    </message>
    <message>
        <location filename="../src/data/documentos.cpp" line="121"/>
        <source>%1 não é um telefone: informe o DDD e o número, como em (11) 98765-4321 ou (11) 3456-7890.</source>
        <translation>%1 is not a phone number: give the area code and the number, as in (11) 98765-4321 or (11) 3456-7890.</translation>
    </message>
    <message>
        <location filename="../src/data/documentos.cpp" line="133"/>
        <source>%1 não é um endereço de e-mail, como nome@exemplo.com.br.</source>
        <translation>%1 is not an e-mail address, such as name@example.com.</translation>
    </message>
</context>
<context>
    <name>DuplicarCadastro</name>
    <message>
        <location filename="../src/cadastro/duplicacao.cpp" line="25"/>
        <source>Cópia de %1</source>
        <translation>Copy of %1</translation>
    </message>
    <message>
        <location filename="../src/cadastro/duplicacao.cpp" line="28"/>
        <source>Duplicar Cadastro</source>
        <translation>Duplicate Register</translation>
    </message>
    <message>
        <location filename="../src/cadastro/duplicacao.cpp" line="29"/>
        <source>Nome da cópia do cadastro %1:</source>
        <translation>Name of the copy of register %1:</translation>
    </message>
    <message>
        <location filename="../src/cadastro/duplicacao.cpp" line="51"/>
        <source>Copiar também os registros?</source>
        <translation>Copy the records too?</translation>
    </message>
    <message>
        <location filename="../src/cadastro/duplicacao.cpp" line="57"/>
        <source>Copiando o cadastro…</source>
        <translation>Copying the register…</translation>
    </message>
    <message>
        <location filename="../src/cadastro/duplicacao.cpp" line="63"/>
        <source>Cadastro duplicado com sucesso!</source>
        <translation>Register duplicated successfully!</translation>
    </message>
</context>
<context>
    <name>EscritaOds</name>
    <message>
        <location filename="../src/planilhas/escritaods.cpp" line="120"/>
        <source>Não foi possível criar a planilha.</source>
        <translation>The spreadsheet could not be created.</translation>
    </message>
    <message>
        <location filename="../src/planilhas/escritaods.cpp" line="150"/>
        <source>Não foi possível gravar a planilha (erro %1 do zip).</source>
        <translation>The spreadsheet could not be written (zip error %1).</translation>
    </message>
</context>
<context>
    <name>EscritaXlsx</name>
    <message>
        <location filename="../src/planilhas/escritaxlsx.cpp" line="121"/>
        <source>Não foi possível criar a pasta de trabalho.</source>
        <translation>The workbook could not be created.</translation>
    </message>
    <message>
        <location filename="../src/planilhas/escritaxlsx.cpp" line="135"/>
        <source>Não foi possível gravar a pasta de trabalho (erro %1 do zip).</source>
        <translation>The workbook could not be written (zip error %1).</translation>
    </message>
    <message>
        <location filename="../src/planilhas/escritaxlsx.cpp" line="344"/>
        <source>Um texto da linha %1 passa de 32.767 caracteres, o máximo de uma célula do formato .xlsx. Exporte para .ods ou .csv.</source>
        <translation>A text in row %1 is longer than 32,767 characters, the most an .xlsx cell holds. Export to .ods or .csv.</translation>
    </message>
</context>
<context>
    <name>EsperaDoBanco</name>
    <message>
        <location filename="../src/ui/esperadobanco.cpp" line="30"/>
        <source>Aguardando</source>
        <translation>Waiting</translation>
    </message>
    <message>
        <location filename="../src/ui/esperadobanco.cpp" line="55"/>
        <source>Cancelando…</source>
        <translation>Canceling…</translation>
    </message>
    <message>
        <location filename="../src/ui/esperadobanco.cpp" line="64"/>
        <source>Cancelar</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <location filename="../src/ui/esperadobanco.cpp" line="70"/>
        <source>Aguardando o banco de dados…</source>
        <translation>Waiting for the database…</translation>
    </message>
</context>
<context>
    <name>Estrutura</name>
    <message>
        <location filename="../src/data/estrutura.cpp" line="81"/>
        <source>O tipo %1 não é um dos tipos de campo.</source>
        <translation>The type %1 is not one of the field types.</translation>
    </message>
    <message>
        <location filename="../src/data/estrutura.cpp" line="168"/>
        <source>O cadastro %1 não existe mais.</source>
        <translation>The register %1 no longer exists.</translation>
    </message>
    <message>
        <location filename="../src/data/estrutura.cpp" line="352"/>
        <source>Os valores do campo %1 não ficaram na forma do novo tipo. Nada foi alterado.</source>
        <translation>The values of the field %1 did not come out in the form of the new type. Nothing was changed.</translation>
    </message>
    <message>
        <location filename="../src/data/alteracaodetabela.cpp" line="296"/>
        <source>A alteração do cadastro %1 foi cancelada. Nada foi alterado.</source>
        <translation>The change to the register %1 was canceled. Nothing was changed.</translation>
    </message>
    <message>
        <location filename="../src/data/alteracaodetabela.cpp" line="309"/>
        <source>Não foi possível alterar o cadastro %1. Nada foi alterado.</source>
        <translation>Could not change the register %1. Nothing was changed.</translation>
    </message>
    <message>
        <location filename="../src/data/alteracaodetabela.cpp" line="126"/>
        <source>A estrutura do cadastro %1 foi alterada por outro usuário enquanto você o editava. Nada foi alterado: abra o Editar de novo.</source>
        <translation>The structure of the register %1 was changed by another user while you were editing it. Nothing was changed: open Edit again.</translation>
    </message>
    <message>
        <location filename="../src/data/alteracaodetabela.cpp" line="298"/>
        <source>A ligação com o banco de dados caiu durante a alteração do cadastro %1. Nada foi alterado.</source>
        <translation>The link to the database broke while the register %1 was being changed. Nothing was changed.</translation>
    </message>
    <message>
        <location filename="../src/data/alteracaodetabela.cpp" line="142"/>
        <source>O nome do campo %1 é longo demais para que ele seja alterado ou excluído com segurança. Dê a ele um nome mais curto primeiro. Nada foi alterado.</source>
        <translation>The name of the field %1 is too long for it to be changed or deleted safely. Give it a shorter name first. Nothing was changed.</translation>
    </message>
    <message>
        <location filename="../src/data/alteracaodetabela.cpp" line="166"/>
        <source>Enquanto a alteração era confirmada, outro usuário gravou no campo %1 valores que não se convertem para o novo tipo. Nada foi alterado: peça a alteração de novo para vê-los.</source>
        <translation>While the change was being confirmed, another user saved values in the field %1 that cannot be converted to the new type. Nothing was changed: request the change again to see them.</translation>
    </message>
    <message>
        <location filename="../src/data/alteracaodetabela.cpp" line="176"/>
        <source>Enquanto a alteração era confirmada, outro usuário preencheu o campo %1, que seria excluído: ele tem agora %2 valores preenchidos, e não %3. Nada foi alterado: peça a alteração de novo para confirmar a perda.</source>
        <translation>While the change was being confirmed, another user filled in the field %1, which was to be deleted: it now has %2 filled-in values, not %3. Nothing was changed: ask for the change again to confirm the loss.</translation>
    </message>
    <message>
        <location filename="../src/data/alteracaodetabela.cpp" line="197"/>
        <source>O cadastro %1 está guardado numa tabela sem transações, onde os valores reescritos para o novo tipo não poderiam ser desfeitos. Nada foi alterado.</source>
        <translation>The register %1 is kept in a table without transactions, where the values rewritten for the new type could not be undone. Nothing was changed.</translation>
    </message>
    <message>
        <location filename="../src/data/alteracaodetabela.cpp" line="260"/>
        <source>A ligação com o banco de dados caiu durante a alteração do cadastro %1, e não foi possível saber se ela foi feita: o servidor a aplica inteira ou nada dela. Confira o cadastro antes de alterá-lo de novo (se um campo aparecer entre ~, o Editar do cadastro lhe devolve o nome).</source>
        <translation>The link to the database broke while the register %1 was being changed, and it could not be learnt whether the change was made: the server applies all of it or none of it. Check the register before changing it again (if a field shows between ~, Edit on the register gives it its name back).</translation>
    </message>
    <message>
        <location filename="../src/data/alteracaodetabela.cpp" line="305"/>
        <source>O cadastro %1 está em uso por outro usuário (uma gravação ou uma importação em andamento). Nada foi alterado: tente de novo em instantes.</source>
        <translation>The register %1 is in use by another user (a save or an import in progress). Nothing was changed: try again in a moment.</translation>
    </message>
    <message>
        <location filename="../src/data/estrutura.cpp" line="461"/>
        <source>A cópia incompleta %1 não pôde ser excluída. Exclua-a antes de duplicar de novo.</source>
        <translation>The incomplete copy %1 could not be deleted. Delete it before duplicating again.</translation>
    </message>
    <message>
        <location filename="../src/data/estrutura.cpp" line="475"/>
        <source>A cópia do cadastro %1 foi cancelada. Nada foi criado.</source>
        <translation>Copying the register %1 was canceled. Nothing was created.</translation>
    </message>
    <message>
        <location filename="../src/data/estrutura.cpp" line="477"/>
        <source>Não foi possível duplicar o cadastro %1. Nada foi criado.</source>
        <translation>Could not duplicate the register %1. Nothing was created.</translation>
    </message>
</context>
<context>
    <name>ExportacaoDePlanilha</name>
    <message>
        <location filename="../src/planilhas/exportacaodeplanilha.cpp" line="51"/>
        <source>Planilhas CSV (*.csv);;Pastas de trabalho do Excel (*.xlsx);;Planilhas OpenDocument (*.ods)</source>
        <translation>CSV spreadsheets (*.csv);;Excel workbooks (*.xlsx);;OpenDocument spreadsheets (*.ods)</translation>
    </message>
</context>
<context>
    <name>Filtragem</name>
    <message>
        <location filename="../src/data/filtragem.cpp" line="53"/>
        <source>Filtro: %1</source>
        <translation>Filter: %1</translation>
    </message>
    <message>
        <location filename="../src/data/filtragem.cpp" line="59"/>
        <source>%1 é %2</source>
        <translation>%1 is %2</translation>
    </message>
    <message>
        <location filename="../src/data/filtragem.cpp" line="63"/>
        <source>%1 contém &apos;%2&apos;</source>
        <translation>%1 contains &apos;%2&apos;</translation>
    </message>
    <message>
        <location filename="../src/data/filtragem.cpp" line="65"/>
        <source>Algum campo contém &apos;%1&apos;</source>
        <translation>Some field contains &apos;%1&apos;</translation>
    </message>
</context>
<context>
    <name>Filtro</name>
    <message>
        <location filename="../src/data/filtro.cpp" line="40"/>
        <location filename="../src/data/filtro.cpp" line="120"/>
        <source>nome de campo esperado</source>
        <translation>field name expected</translation>
    </message>
    <message>
        <location filename="../src/data/filtro.cpp" line="69"/>
        <source>&quot;%1&quot; esperado</source>
        <translation>&quot;%1&quot; expected</translation>
    </message>
    <message>
        <location filename="../src/data/filtro.cpp" line="79"/>
        <source>OR esperado</source>
        <translation>OR expected</translation>
    </message>
    <message>
        <location filename="../src/data/filtro.cpp" line="104"/>
        <source>número incompleto</source>
        <translation>incomplete number</translation>
    </message>
    <message>
        <location filename="../src/data/filtro.cpp" line="107"/>
        <source>valor esperado</source>
        <translation>value expected</translation>
    </message>
    <message>
        <location filename="../src/data/filtro.cpp" line="118"/>
        <source>crase sem fechamento</source>
        <translation>unclosed backquote</translation>
    </message>
    <message>
        <location filename="../src/data/filtro.cpp" line="127"/>
        <source>aspas sem fechamento</source>
        <translation>unclosed quotation mark</translation>
    </message>
    <message>
        <location filename="../src/data/filtro.cpp" line="165"/>
        <source>O filtro não pode ser lido: %1 na posição %2.</source>
        <translation>The filter cannot be read: %1 at position %2.</translation>
    </message>
    <message>
        <location filename="../src/data/filtro.cpp" line="248"/>
        <source>O filtro cita o campo %1, que o cadastro não tem.</source>
        <translation>The filter refers to the field %1, which the register does not have.</translation>
    </message>
</context>
<context>
    <name>FiltroDeCondicoes</name>
    <message>
        <location filename="../src/data/condicoes.cpp" line="72"/>
        <source>O filtro do campo %1 não pode ser aplicado: %2</source>
        <translation>The filter of the field %1 cannot be applied: %2</translation>
    </message>
    <message>
        <location filename="../src/data/condicoes.cpp" line="97"/>
        <location filename="../src/data/condicoes.cpp" line="114"/>
        <source>informe o valor.</source>
        <translation>enter the value.</translation>
    </message>
    <message>
        <location filename="../src/data/condicoes.cpp" line="104"/>
        <source>O filtro cita um campo que o cadastro não tem.</source>
        <translation>The filter names a field the register does not have.</translation>
    </message>
    <message>
        <location filename="../src/data/condicoes.cpp" line="109"/>
        <source>o operador &quot;%1&quot; não vale para este campo.</source>
        <translation>the operator &quot;%1&quot; does not apply to this field.</translation>
    </message>
    <message>
        <location filename="../src/data/condicoes.cpp" line="485"/>
        <source>contém</source>
        <translation>contains</translation>
    </message>
    <message>
        <location filename="../src/data/condicoes.cpp" line="487"/>
        <source>não contém</source>
        <translation>does not contain</translation>
    </message>
    <message>
        <location filename="../src/data/condicoes.cpp" line="489"/>
        <source>é igual a</source>
        <translation>is equal to</translation>
    </message>
    <message>
        <location filename="../src/data/condicoes.cpp" line="491"/>
        <source>começa com</source>
        <translation>starts with</translation>
    </message>
    <message>
        <location filename="../src/data/condicoes.cpp" line="493"/>
        <source>termina com</source>
        <translation>ends with</translation>
    </message>
    <message>
        <location filename="../src/data/condicoes.cpp" line="507"/>
        <source>entre</source>
        <translation>between</translation>
    </message>
    <message>
        <location filename="../src/data/condicoes.cpp" line="509"/>
        <source>é Sim</source>
        <translation>is Yes</translation>
    </message>
    <message>
        <location filename="../src/data/condicoes.cpp" line="511"/>
        <source>é Não</source>
        <translation>is No</translation>
    </message>
    <message>
        <location filename="../src/data/condicoes.cpp" line="513"/>
        <source>é um de</source>
        <translation>is one of</translation>
    </message>
    <message>
        <location filename="../src/data/condicoes.cpp" line="515"/>
        <source>está vazio</source>
        <translation>is empty</translation>
    </message>
    <message>
        <location filename="../src/data/condicoes.cpp" line="517"/>
        <source>não está vazio</source>
        <translation>is not empty</translation>
    </message>
    <message>
        <location filename="../src/data/condicoes.cpp" line="553"/>
        <source> %1 e %2</source>
        <translation> %1 and %2</translation>
    </message>
    <message>
        <location filename="../src/data/condicoes.cpp" line="559"/>
        <source> e </source>
        <translation> and </translation>
    </message>
    <message>
        <location filename="../src/data/condicoes.cpp" line="561"/>
        <source> ou </source>
        <translation> or </translation>
    </message>
</context>
<context>
    <name>FolhaEmTexto</name>
    <message>
        <location filename="../src/planilhas/folhaemtexto.cpp" line="84"/>
        <source>A planilha passa de %1 linhas ou de %2 colunas, o máximo que os programas de planilhas guardam.</source>
        <translation>The spreadsheet has more than %1 rows or %2 columns, the most spreadsheet programs keep.</translation>
    </message>
    <message>
        <location filename="../src/planilhas/folhaemtexto.cpp" line="108"/>
        <source>A planilha é grande demais para ser lida de uma vez (mais de %1 MB de dados).</source>
        <translation>The spreadsheet is too large to be read at once (more than %1 MB of data).</translation>
    </message>
</context>
<context>
    <name>FormatoDeEtiqueta</name>
    <message>
        <location filename="../src/printing/formatosdeetiquetas.cpp" line="44"/>
        <source>%1 × %2, %3 × %4 mm</source>
        <translation>%1 × %2, %3 × %4 mm</translation>
    </message>
</context>
<context>
    <name>GestaoDeCadastros</name>
    <message>
        <location filename="../src/data/gestaodecadastros.cpp" line="16"/>
        <source>Cancelado. Nada foi alterado.</source>
        <translation>Cancelled. Nothing was changed.</translation>
    </message>
</context>
<context>
    <name>GravacaoDeRegistros</name>
    <message>
        <location filename="../src/data/gravacaoderegistros.cpp" line="37"/>
        <source>O campo %1 está sendo alterado por outro usuário e não pode ser gravado agora. Feche e abra o cadastro daqui a instantes.</source>
        <translation>The field %1 is being changed by another user and cannot be saved now. Close and open the register again in a moment.</translation>
    </message>
    <message>
        <location filename="../src/data/gravacaoderegistros.cpp" line="119"/>
        <source>Outro usuário alterou este registro várias vezes enquanto ele era gravado; nada foi gravado. Tente de novo.</source>
        <translation>Another user changed this record several times while it was being saved; nothing was saved. Try again.</translation>
    </message>
    <message>
        <location filename="../src/data/gravacaoderegistros.cpp" line="129"/>
        <source>O cadastro %1 não tem uma coluna-chave; seus registros não podem ser gravados nem excluídos.</source>
        <translation>The register %1 has no key column; its records cannot be saved or deleted.</translation>
    </message>
    <message>
        <location filename="../src/data/gravacaoderegistros.cpp" line="192"/>
        <source>O banco de dados não gravou o registro. Atualize o cadastro e tente de novo.</source>
        <translation>The database did not save the record. Refresh the register and try again.</translation>
    </message>
    <message>
        <location filename="../src/data/gravacaoderegistros.cpp" line="198"/>
        <source>A estrutura do cadastro muda sem parar; o registro não foi gravado. Tente de novo.</source>
        <translation>The structure of the register keeps changing; the record was not saved. Try again.</translation>
    </message>
    <message>
        <location filename="../src/data/gravacaoderegistros.cpp" line="273"/>
        <source>O cadastro está ocupado por outro usuário (uma alteração da sua estrutura, uma importação ou uma gravação do mesmo registro), e nada foi feito. Tente de novo em instantes.</source>
        <translation>The register is busy with another user&apos;s work (a change of its structure, an import or a save of the same record), and nothing was done. Try again in a moment.</translation>
    </message>
    <message>
        <location filename="../src/data/gravacaoderegistros.cpp" line="309"/>
        <source>Este registro foi excluído por outro usuário.</source>
        <translation>This record was deleted by another user.</translation>
    </message>
    <message>
        <location filename="../src/data/gravacaoderegistros.cpp" line="88"/>
        <location filename="../src/data/gravacaoderegistros.cpp" line="329"/>
        <location filename="../src/data/gravacaoderegistros.cpp" line="349"/>
        <source>A gravação foi cancelada; o registro continua em edição.</source>
        <translation>Saving was canceled; the record is still being edited.</translation>
    </message>
    <message>
        <location filename="../src/data/gravacaoderegistros.cpp" line="346"/>
        <source>Outro usuário alterou este registro enquanto você o editava.</source>
        <translation>Another user changed this record while you were editing it.</translation>
    </message>
    <message>
        <location filename="../src/data/gravacaoderegistros.cpp" line="443"/>
        <source>Outro usuário alterou este registro depois que você o leu.</source>
        <translation>Another user changed this record after you read it.</translation>
    </message>
    <message>
        <location filename="../src/data/gravacaoderegistros.cpp" line="447"/>
        <source>O registro não foi excluído.</source>
        <translation>The record was not deleted.</translation>
    </message>
    <message>
        <location filename="../src/data/gravacaoderegistros.cpp" line="449"/>
        <source>Outro usuário alterou este registro várias vezes; ele não foi excluído.</source>
        <translation>Another user changed this record several times; it was not deleted.</translation>
    </message>
</context>
<context>
    <name>Gravador</name>
    <message>
        <location filename="../src/data/gravador.cpp" line="169"/>
        <source>A gravação foi cancelada; o registro não foi gravado.</source>
        <translation>Saving was canceled; the record was not saved.</translation>
    </message>
    <message>
        <location filename="../src/data/gravador.cpp" line="170"/>
        <source>A conexão com o banco de dados foi perdida; o registro não foi gravado. Tente de novo.</source>
        <translation>The connection to the database was lost; the record was not saved. Try again.</translation>
    </message>
    <message>
        <location filename="../src/data/encerramento.cpp" line="40"/>
        <source>O servidor não encerrou o comando interrompido.</source>
        <translation>The server did not end the interrupted command.</translation>
    </message>
    <message>
        <location filename="../src/data/encerramento.cpp" line="134"/>
        <source>O servidor que recebeu a gravação não pôde ser consultado.</source>
        <translation>The server that received the save could not be queried.</translation>
    </message>
    <message>
        <location filename="../src/data/encerramento.cpp" line="56"/>
        <location filename="../src/data/encerramento.cpp" line="75"/>
        <source>O servidor que recebeu a gravação não responde.</source>
        <translation>The server that received the save is not responding.</translation>
    </message>
    <message>
        <location filename="../src/data/gravador.cpp" line="275"/>
        <source>Não é possível saber se o registro foi gravado: o cadastro %1 não usa transações e já tem um registro com os mesmos valores, que pode ser de outro usuário. Use Cancelar para descartar esta edição e Atualizar para conferir o cadastro.</source>
        <translation>Cannot tell whether the record was saved: register %1 does not use transactions and already has a record with the same values, which may belong to another user. Use Cancel to discard this edit and Refresh to check the register.</translation>
    </message>
    <message>
        <location filename="../src/data/gravador.cpp" line="282"/>
        <source>Ainda não foi possível saber se o registro foi excluído: o banco de dados não respondeu. Nada foi enviado de novo; o programa confere de novo na próxima ação.</source>
        <translation>It is not yet known whether the record was deleted: the database did not respond. Nothing was sent again; the program will check again on the next action.</translation>
    </message>
    <message>
        <location filename="../src/data/gravador.cpp" line="285"/>
        <source>Ainda não foi possível saber se o registro foi gravado: o banco de dados não respondeu. Nada foi enviado de novo; o programa confere de novo na próxima ação.</source>
        <translation>It is not yet known whether the record was saved: the database did not respond. Nothing was sent again; the program will check again on the next action.</translation>
    </message>
    <message>
        <location filename="../src/data/gravador.cpp" line="288"/>
        <source>A conexão com o banco de dados foi perdida e não foi possível saber se o registro foi excluído. Antes de qualquer outra gravação, o programa confere no banco de dados o que aconteceu; nada é enviado duas vezes.</source>
        <translation>The connection to the database was lost and it could not be determined whether the record was deleted. Before any other save, the program checks the database for what happened; nothing is sent twice.</translation>
    </message>
    <message>
        <location filename="../src/data/gravador.cpp" line="291"/>
        <source>A conexão com o banco de dados foi perdida e não foi possível saber se o registro foi gravado. Ele continua na tela, em edição: antes de qualquer outra gravação, o programa confere no banco de dados o que aconteceu, e o registro nunca é gravado duas vezes.</source>
        <translation>The connection to the database was lost and it could not be determined whether the record was saved. It remains on screen, being edited: before any other save, the program checks the database for what happened, and the record is never saved twice.</translation>
    </message>
</context>
<context>
    <name>Historico</name>
    <message>
        <location filename="../src/data/historico.cpp" line="26"/>
        <source>O cadastro não tem uma coluna-chave; o histórico dos seus registros não pode ser lido.</source>
        <translation>The cadastro has no key column; the history of its records cannot be read.</translation>
    </message>
    <message>
        <location filename="../src/data/historico.cpp" line="134"/>
        <source>O servidor de banco de dados não guarda versões dos registros (é preciso um servidor MariaDB 10.3 ou mais novo); o histórico, a lixeira e a restauração de versões não estão disponíveis.</source>
        <translation>The database server does not keep versions of records (a MariaDB 10.3 server or newer is needed); history, the recycle bin and restoring versions are not available.</translation>
    </message>
    <message>
        <location filename="../src/data/historico.cpp" line="138"/>
        <source>Este cadastro ainda não guarda o histórico dos seus registros.</source>
        <translation>This cadastro does not keep the history of its records yet.</translation>
    </message>
</context>
<context>
    <name>Importacao</name>
    <message>
        <location filename="../src/data/importacao.cpp" line="111"/>
        <source>a linha %1 abre aspas que não se fecham.</source>
        <translation>line %1 opens a quote that is never closed.</translation>
    </message>
    <message>
        <location filename="../src/data/importacao.cpp" line="124"/>
        <source>a linha tem 1 coluna e o cabeçalho tem %1.</source>
        <translation>the line has 1 column and the header has %1.</translation>
    </message>
    <message>
        <location filename="../src/data/importacao.cpp" line="125"/>
        <source>a linha tem %1 colunas e o cabeçalho tem %2.</source>
        <translation>the line has %1 columns and the header has %2.</translation>
    </message>
    <message>
        <location filename="../src/data/importar.cpp" line="63"/>
        <source>Nenhuma coluna do arquivo corresponde a um campo do cadastro.</source>
        <translation>No column in the file matches a field of the register.</translation>
    </message>
    <message>
        <location filename="../src/data/importar.cpp" line="70"/>
        <source>A importação foi cancelada. Nada foi importado.</source>
        <translation>The import was canceled. Nothing was imported.</translation>
    </message>
    <message>
        <location filename="../src/data/importar.cpp" line="68"/>
        <source>A importação falhou. Nada foi importado.</source>
        <translation>The import failed. Nothing was imported.</translation>
    </message>
    <message>
        <location filename="../src/data/importar.cpp" line="34"/>
        <source>A estrutura do cadastro %1 foi alterada por outro usuário depois que o arquivo foi conferido. Nada foi importado. Feche e abra o cadastro, e importe o arquivo de novo.</source>
        <translation>The structure of the register %1 was changed by another user after the file was checked. Nothing was imported. Close and open the register, and import the file again.</translation>
    </message>
    <message>
        <location filename="../src/data/importar.cpp" line="43"/>
        <source>Nenhuma coluna do arquivo vai para o campo obrigatório %1. Escolha a coluna desse campo, ou acrescente-a ao arquivo. Nada foi importado.</source>
        <translation>No column of the file goes to the required field %1. Choose that field&apos;s column, or add it to the file. Nothing was imported.</translation>
    </message>
    <message>
        <location filename="../src/data/importar.cpp" line="52"/>
        <source>O cadastro %1 está guardado numa tabela sem transações, onde uma importação interrompida deixaria parte do arquivo gravada. Nada foi importado.</source>
        <translation>The register %1 is stored in a table without transactions, where an interrupted import would leave part of the file saved. Nothing was imported.</translation>
    </message>
    <message>
        <location filename="../src/data/importar.cpp" line="69"/>
        <source>O banco de dados recusou a linha %1 do arquivo. Nada foi importado.</source>
        <translation>The database refused line %1 of the file. Nothing was imported.</translation>
    </message>
    <message>
        <location filename="../src/data/importar.cpp" line="71"/>
        <source>A ligação com o banco de dados caiu. Nada foi importado.</source>
        <translation>The connection to the database was lost. Nothing was imported.</translation>
    </message>
    <message>
        <location filename="../src/data/importar.cpp" line="72"/>
        <source>A ligação com o banco de dados caiu enquanto a importação era confirmada, e não foi possível saber se ela foi gravada. Confira o cadastro antes de importar o arquivo de novo.</source>
        <translation>The connection to the database was lost while the import was being committed, and it could not be determined whether it was saved. Check the register before importing the file again.</translation>
    </message>
</context>
<context>
    <name>Inicio</name>
    <message>
        <location filename="../src/app/inicio.cpp" line="67"/>
        <source>Preparando o banco de dados…</source>
        <translation>Preparing the database…</translation>
    </message>
    <message>
        <location filename="../src/app/inicio.cpp" line="97"/>
        <source>Crie nele o banco de dados tabelora, ou indique outro servidor no arquivo de configurações %1 (seção [banco]).</source>
        <translation>Create the tabelora database on it, or specify another server in the settings file %1 ([banco] section).</translation>
    </message>
    <message>
        <location filename="../src/app/inicio.cpp" line="100"/>
        <source>Indique o usuário, a senha ou outro servidor no arquivo de configurações %1 (seção [banco]).</source>
        <translation>Specify the user, the password or another server in the settings file %1 ([banco] section).</translation>
    </message>
    <message>
        <location filename="../src/app/inicio.cpp" line="104"/>
        <source>O servidor de banco de dados local respondeu, mas recusou a conexão: %1</source>
        <translation>The local database server responded but refused the connection: %1</translation>
    </message>
    <message>
        <location filename="../src/app/inicio.cpp" line="119"/>
        <source>Cancelado.</source>
        <translation>Cancelled.</translation>
    </message>
    <message>
        <location filename="../src/app/inicio.cpp" line="137"/>
        <source>Este computador ainda não tem cadastros, e há cópias de segurança do Tabelora na pasta %1. A mais recente é de %2, com %3 cadastros e %4 registros.

Restaurar uma cópia de segurança?</source>
        <translation>This computer has no registers yet, and there are Tabelora backups in the folder %1. The latest is from %2, with %3 registers and %4 records.

Restore a backup?</translation>
    </message>
    <message>
        <location filename="../src/app/inicio.cpp" line="228"/>
        <source>Erro de banco de dados no programa %1.</source>
        <translation>Database error in program %1.</translation>
    </message>
    <message>
        <location filename="../src/app/inicio.cpp" line="232"/>
        <source>Últimas linhas do registro do servidor:</source>
        <translation>Last lines of the server log:</translation>
    </message>
    <message>
        <location filename="../src/app/inicio.cpp" line="236"/>
        <source>Erro no programa %1.</source>
        <translation>Error in program %1.</translation>
    </message>
    <message>
        <location filename="../src/app/inicio.cpp" line="244"/>
        <source>Atenção! O software já está em execução!</source>
        <translation>Attention! The software is already running!</translation>
    </message>
    <message>
        <location filename="../src/app/inicio.cpp" line="245"/>
        <source>Atenção</source>
        <translation>Attention</translation>
    </message>
    <message>
        <location filename="../src/app/inicio.cpp" line="256"/>
        <source>O arquivo de configurações %1 guarda a senha do banco de dados e podia ser lido por outros usuários deste computador. Agora só o seu usuário pode lê-lo; se alguém mais usa este computador, troque a senha.</source>
        <translation>The settings file %1 holds the database password and could be read by other users of this computer. Now only your user can read it; if anyone else uses this computer, change the password.</translation>
    </message>
</context>
<context>
    <name>LeituraDaTabela</name>
    <message>
        <location filename="../src/data/leituradatabela.cpp" line="96"/>
        <location filename="../src/data/leituradatabela.cpp" line="105"/>
        <source>A estrutura do cadastro mudou durante a leitura.</source>
        <translation>The register structure changed while it was being read.</translation>
    </message>
</context>
<context>
    <name>LeituraOds</name>
    <message>
        <location filename="../src/planilhas/leituraods.cpp" line="174"/>
        <source>A leitura da planilha foi cancelada.</source>
        <translation>Reading the spreadsheet was cancelled.</translation>
    </message>
</context>
<context>
    <name>LeituraXlsx</name>
    <message>
        <location filename="../src/planilhas/leituraxlsx.cpp" line="288"/>
        <source>A planilha %1 tem textos demais para serem lidos de uma vez (mais de %2 MB).</source>
        <translation>The spreadsheet %1 has too much text to be read at once (more than %2 MB).</translation>
    </message>
    <message>
        <location filename="../src/planilhas/leituraxlsx.cpp" line="315"/>
        <source>A leitura da planilha foi cancelada.</source>
        <translation>Reading the spreadsheet was cancelled.</translation>
    </message>
    <message>
        <location filename="../src/planilhas/leituraxlsx.cpp" line="359"/>
        <source>O arquivo %1 está danificado: a célula %2 da folha %3 se refere a um texto que não existe.</source>
        <translation>The file %1 is damaged: cell %2 of sheet %3 refers to a text that does not exist.</translation>
    </message>
</context>
<context>
    <name>LigacaoAoCampo</name>
    <message>
        <location filename="../src/records/controledocampo.cpp" line="154"/>
        <source>Este campo aceita no máximo %1 caracteres.</source>
        <translation>This field holds at most %1 characters.</translation>
    </message>
    <message>
        <location filename="../src/records/controledocampo.cpp" line="185"/>
        <source>Escrever para este endereço</source>
        <translation>Write to this address</translation>
    </message>
</context>
<context>
    <name>LinhaDeComando</name>
    <message>
        <location filename="../src/app/linhadecomando.cpp" line="67"/>
        <source>Tabelora: cadastros simples num banco de dados MySQL/MariaDB.</source>
        <translation>Tabelora: simple registers in a MySQL/MariaDB database.</translation>
    </message>
    <message>
        <location filename="../src/app/linhadecomando.cpp" line="71"/>
        <source>Mostra esta ajuda e termina.</source>
        <translation>Shows this help and exits.</translation>
    </message>
    <message>
        <location filename="../src/app/linhadecomando.cpp" line="74"/>
        <source>Mostra a versão e a data da compilação e termina.</source>
        <translation>Shows the version and build date and exits.</translation>
    </message>
    <message>
        <location filename="../src/app/linhadecomando.cpp" line="93"/>
        <source>Tabelora %1, compilação de %2</source>
        <translation>Tabelora %1, built on %2</translation>
    </message>
</context>
<context>
    <name>LinhaDeTotais</name>
    <message>
        <location filename="../src/records/linhadetotais.cpp" line="88"/>
        <source>%1 registro(s)</source>
        <translation>%1 record(s)</translation>
    </message>
    <message>
        <location filename="../src/records/linhadetotais.cpp" line="96"/>
        <source>soma</source>
        <translation>sum</translation>
    </message>
    <message>
        <location filename="../src/records/linhadetotais.cpp" line="98"/>
        <source>média</source>
        <translation>average</translation>
    </message>
    <message>
        <location filename="../src/records/linhadetotais.cpp" line="100"/>
        <source>mínimo</source>
        <translation>minimum</translation>
    </message>
    <message>
        <location filename="../src/records/linhadetotais.cpp" line="102"/>
        <source>máximo</source>
        <translation>maximum</translation>
    </message>
    <message>
        <location filename="../src/records/linhadetotais.cpp" line="157"/>
        <source>&amp;Soma</source>
        <translation>&amp;Sum</translation>
    </message>
    <message>
        <location filename="../src/records/linhadetotais.cpp" line="158"/>
        <source>Mé&amp;dia</source>
        <translation>&amp;Average</translation>
    </message>
    <message>
        <location filename="../src/records/linhadetotais.cpp" line="159"/>
        <source>Mí&amp;nimo</source>
        <translation>Mi&amp;nimum</translation>
    </message>
    <message>
        <location filename="../src/records/linhadetotais.cpp" line="160"/>
        <source>Má&amp;ximo</source>
        <translation>Ma&amp;ximum</translation>
    </message>
</context>
<context>
    <name>Mensagens</name>
    <message>
        <location filename="../src/ui/mensagens.cpp" line="71"/>
        <source>Atenção</source>
        <translation>Attention</translation>
    </message>
    <message>
        <location filename="../src/ui/mensagens.cpp" line="73"/>
        <source>Erro</source>
        <translation>Error</translation>
    </message>
    <message>
        <location filename="../src/ui/mensagens.cpp" line="75"/>
        <source>Informação</source>
        <translation>Information</translation>
    </message>
    <message>
        <location filename="../src/ui/mensagens.cpp" line="79"/>
        <source>Confirmação</source>
        <translation>Confirmation</translation>
    </message>
    <message>
        <location filename="../src/ui/mensagens.cpp" line="96"/>
        <source>&amp;Sim</source>
        <translation>&amp;Yes</translation>
    </message>
    <message>
        <location filename="../src/ui/mensagens.cpp" line="96"/>
        <source>&amp;Não</source>
        <translation>&amp;No</translation>
    </message>
    <message>
        <location filename="../src/ui/mensagens.cpp" line="96"/>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <location filename="../src/ui/mensagens.cpp" line="97"/>
        <source>Cancelar</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <location filename="../src/ui/mensagens.cpp" line="120"/>
        <source>Não foi possível abrir o arquivo %1.
%2</source>
        <translation>Could not open the file %1.
%2</translation>
    </message>
    <message>
        <location filename="../src/ui/mensagens.cpp" line="136"/>
        <source>%1 é um atalho para %2, criado por outro usuário numa pasta compartilhada. Nada foi gravado: escolha outro nome ou outra pasta.</source>
        <translation>%1 is a link to %2, made by another user in a shared folder. Nothing was saved: choose another name or another folder.</translation>
    </message>
    <message>
        <location filename="../src/ui/mensagens.cpp" line="146"/>
        <source>%1 é um atalho para %2. Gravar em %2, substituindo o que houver nele?</source>
        <translation>%1 is a link to %2. Save to %2, replacing whatever is in it?</translation>
    </message>
</context>
<context>
    <name>NavegadorDeRegistros</name>
    <message>
        <location filename="../src/records/navegadorderegistros.cpp" line="45"/>
        <source>Primeiro registro</source>
        <translation>First record</translation>
    </message>
    <message>
        <location filename="../src/records/navegadorderegistros.cpp" line="46"/>
        <source>Registro anterior</source>
        <translation>Previous record</translation>
    </message>
    <message>
        <location filename="../src/records/navegadorderegistros.cpp" line="47"/>
        <source>Próximo registro</source>
        <translation>Next record</translation>
    </message>
    <message>
        <location filename="../src/records/navegadorderegistros.cpp" line="48"/>
        <source>Último registro</source>
        <translation>Last record</translation>
    </message>
</context>
<context>
    <name>NomesParecidos</name>
    <message>
        <location filename="../src/cadastro/nomesparecidos.cpp" line="106"/>
        <source>O nome tem um caractere que muda a direção do texto (%1). Apague-o e digite o nome de novo.</source>
        <translation>The name has a character that changes the direction of the text (%1). Delete it and type the name again.</translation>
    </message>
    <message>
        <location filename="../src/cadastro/nomesparecidos.cpp" line="110"/>
        <source>O nome %1 tem um caractere que não aparece (%2). Apague-o e digite o nome de novo.</source>
        <translation>The name %1 has a character that does not show (%2). Delete it and type the name again.</translation>
    </message>
    <message>
        <location filename="../src/cadastro/nomesparecidos.cpp" line="124"/>
        <source>A palavra %1 tem um acento repetido sobre a mesma letra. Digite-a de novo.</source>
        <translation>The word %1 has the same accent repeated on one letter. Type it again.</translation>
    </message>
    <message>
        <location filename="../src/cadastro/nomesparecidos.cpp" line="128"/>
        <source>A palavra %1 mistura letras de alfabetos diferentes: %2 (%3) é de outro alfabeto. Escreva cada palavra com as letras de um só alfabeto.</source>
        <translation>The word %1 mixes letters of different alphabets: %2 (%3) is from another alphabet. Write each word with the letters of one alphabet.</translation>
    </message>
</context>
<context>
    <name>PaginasEmFaixas</name>
    <message>
        <location filename="../src/printing/paginasemfaixas.cpp" line="116"/>
        <source>Página %1 de %2</source>
        <translation>Page %1 of %2</translation>
    </message>
    <message>
        <location filename="../src/printing/paginasemfaixas.cpp" line="117"/>
        <source>Página %1 de cerca de %2</source>
        <translation>Page %1 of about %2</translation>
    </message>
</context>
<context>
    <name>PainelDePesquisa</name>
    <message>
        <location filename="../src/records/paineldepesquisa.cpp" line="93"/>
        <source>Informe todos os campos da pesquisa</source>
        <translation>Fill in all the search fields</translation>
    </message>
    <message>
        <location filename="../src/records/paineldepesquisa.cpp" line="140"/>
        <source>Parâmetros incorretos.  Reveja os dados informados na pesquisa</source>
        <translation>Incorrect parameters.  Check the data entered in the search</translation>
    </message>
</context>
<context>
    <name>PainelDoFiltro</name>
    <message>
        <location filename="../src/records/paineldofiltro.cpp" line="79"/>
        <location filename="../src/records/paineldofiltro.cpp" line="275"/>
        <source>E</source>
        <translation>AND</translation>
    </message>
    <message>
        <location filename="../src/records/paineldofiltro.cpp" line="79"/>
        <location filename="../src/records/paineldofiltro.cpp" line="276"/>
        <source>OU</source>
        <translation>OR</translation>
    </message>
    <message>
        <location filename="../src/records/paineldofiltro.cpp" line="92"/>
        <location filename="../src/records/paineldofiltro.cpp" line="280"/>
        <source>Remover a condição</source>
        <translation>Remove the condition</translation>
    </message>
    <message>
        <location filename="../src/records/paineldofiltro.cpp" line="171"/>
        <source>opções separadas por ;</source>
        <translation>options separated by ;</translation>
    </message>
    <message>
        <location filename="../src/records/paineldofiltro.cpp" line="270"/>
        <source>Filtro</source>
        <translation>Filter</translation>
    </message>
    <message>
        <location filename="../src/records/paineldofiltro.cpp" line="271"/>
        <source>+ &amp;Condição</source>
        <translation>+ &amp;Condition</translation>
    </message>
    <message>
        <location filename="../src/records/paineldofiltro.cpp" line="272"/>
        <source>A&amp;plicar</source>
        <translation>A&amp;pply</translation>
    </message>
    <message>
        <location filename="../src/records/paineldofiltro.cpp" line="273"/>
        <source>Li&amp;mpar o filtro</source>
        <translation>Clea&amp;r the filter</translation>
    </message>
</context>
<context>
    <name>PastaDeCopias</name>
    <message>
        <location filename="../src/copias/pastadecopias.cpp" line="69"/>
        <source>Escolha outra pasta em Gerenciar Cadastros &gt; Cópias de segurança.</source>
        <translation>Choose another folder in Manage Registers &gt; Backups.</translation>
    </message>
    <message>
        <location filename="../src/copias/pastadecopias.cpp" line="73"/>
        <source>A cópia de segurança não foi feita: a pasta %1 não foi encontrada. Se ela fica num pendrive, num disco externo ou na rede, conecte-o e tente de novo.</source>
        <translation>The backup was not made: the folder %1 was not found. If it is on a USB stick, an external disk or the network, connect it and try again.</translation>
    </message>
    <message>
        <location filename="../src/copias/pastadecopias.cpp" line="81"/>
        <source>A cópia de segurança não foi feita: a pasta %1 está cheia, e a cópia não coube nela. Libere espaço nela.</source>
        <translation>The backup was not made: the folder %1 is full, and the backup did not fit in it. Free some space there.</translation>
    </message>
    <message>
        <location filename="../src/copias/pastadecopias.cpp" line="88"/>
        <source>A cópia de segurança não foi feita: não é possível gravar na pasta %1.</source>
        <translation>The backup was not made: the folder %1 cannot be written to.</translation>
    </message>
    <message>
        <location filename="../src/copias/pastadecopias.cpp" line="96"/>
        <source>A cópia de segurança não foi feita: não foi possível gravar na pasta %1.</source>
        <translation>The backup was not made: writing to the folder %1 failed.</translation>
    </message>
    <message>
        <location filename="../src/copias/pastadecopias.cpp" line="114"/>
        <source>A cópia de segurança não foi feita: a pasta %1 está quase cheia. Ela tem %2 MB livres, e a cópia precisa de uns %3 MB. Libere espaço nela, ou escolha outra pasta em Gerenciar Cadastros &gt; Cópias de segurança.</source>
        <translation>The backup was not made: the folder %1 is almost full. It has %2 MB free, and the backup needs about %3 MB. Free some space there, or choose another folder in Manage Registers &gt; Backups.</translation>
    </message>
</context>
<context>
    <name>PlanilhaAberta</name>
    <message>
        <location filename="../src/ui/planilhaaberta.cpp" line="18"/>
        <source>Planilhas (*.csv *.txt *.xlsx *.ods);;Todos os arquivos (*)</source>
        <translation>Spreadsheets (*.csv *.txt *.xlsx *.ods);;All files (*)</translation>
    </message>
    <message>
        <location filename="../src/ui/planilhaaberta.cpp" line="35"/>
        <source>Escolher a folha</source>
        <translation>Choose the sheet</translation>
    </message>
    <message>
        <location filename="../src/ui/planilhaaberta.cpp" line="36"/>
        <source>A planilha %1 tem %2 folhas. Qual delas ler?</source>
        <translation>The spreadsheet %1 has %2 sheets. Which one should be read?</translation>
    </message>
    <message>
        <location filename="../src/ui/planilhaaberta.cpp" line="48"/>
        <source>Lendo a planilha %1…</source>
        <translation>Reading the spreadsheet %1…</translation>
    </message>
</context>
<context>
    <name>PlanilhaDoEscritorio</name>
    <message>
        <location filename="../src/planilhas/planilhadoescritorio.cpp" line="17"/>
        <source>uma planilha ou um documento do formato antigo do Office (.xls, .doc)</source>
        <translation>a spreadsheet or document in the old Office format (.xls, .doc)</translation>
    </message>
    <message>
        <location filename="../src/planilhas/planilhadoescritorio.cpp" line="19"/>
        <source>um documento PDF</source>
        <translation>a PDF document</translation>
    </message>
    <message>
        <location filename="../src/planilhas/planilhadoescritorio.cpp" line="21"/>
        <source>uma imagem</source>
        <translation>an image</translation>
    </message>
    <message>
        <location filename="../src/planilhas/planilhadoescritorio.cpp" line="23"/>
        <location filename="../src/planilhas/planilhadoescritorio.cpp" line="51"/>
        <source>um arquivo compactado</source>
        <translation>a compressed file</translation>
    </message>
    <message>
        <location filename="../src/planilhas/planilhadoescritorio.cpp" line="25"/>
        <source>um documento RTF</source>
        <translation>an RTF document</translation>
    </message>
    <message>
        <location filename="../src/planilhas/planilhadoescritorio.cpp" line="30"/>
        <source>um arquivo binário, de algum programa</source>
        <translation>a binary file of some program</translation>
    </message>
    <message>
        <location filename="../src/planilhas/planilhadoescritorio.cpp" line="38"/>
        <source>O arquivo %1 não é uma planilha: parece %2. Abra-o no programa em que foi feito e salve-o como planilha (.xlsx, .ods ou .csv).</source>
        <translation>The file %1 is not a spreadsheet: it seems to be %2. Open it in the program it was made with and save it as a spreadsheet (.xlsx, .ods or .csv).</translation>
    </message>
    <message>
        <location filename="../src/planilhas/planilhadoescritorio.cpp" line="60"/>
        <source>um documento de texto (.odt)</source>
        <translation>a text document (.odt)</translation>
    </message>
    <message>
        <location filename="../src/planilhas/planilhadoescritorio.cpp" line="62"/>
        <source>uma apresentação (.odp)</source>
        <translation>a presentation (.odp)</translation>
    </message>
    <message>
        <location filename="../src/planilhas/planilhadoescritorio.cpp" line="64"/>
        <source>um documento OpenDocument que não é planilha</source>
        <translation>an OpenDocument file that is not a spreadsheet</translation>
    </message>
    <message>
        <location filename="../src/planilhas/planilhadoescritorio.cpp" line="66"/>
        <source>um livro digital (.epub)</source>
        <translation>an e-book (.epub)</translation>
    </message>
    <message>
        <location filename="../src/planilhas/planilhadoescritorio.cpp" line="69"/>
        <source>uma planilha binária do Excel (.xlsb)</source>
        <translation>a binary Excel workbook (.xlsb)</translation>
    </message>
    <message>
        <location filename="../src/planilhas/planilhadoescritorio.cpp" line="79"/>
        <source>um documento do Word (.docx)</source>
        <translation>a Word document (.docx)</translation>
    </message>
    <message>
        <location filename="../src/planilhas/planilhadoescritorio.cpp" line="81"/>
        <source>uma apresentação do PowerPoint (.pptx)</source>
        <translation>a PowerPoint presentation (.pptx)</translation>
    </message>
    <message>
        <location filename="../src/planilhas/planilhadoescritorio.cpp" line="82"/>
        <source>um arquivo compactado (.zip) sem planilha dentro</source>
        <translation>a compressed file (.zip) with no spreadsheet inside</translation>
    </message>
</context>
<context>
    <name>PreviaDaAtualizacao</name>
    <message>
        <location filename="../src/records/previadaatualizacao.cpp" line="34"/>
        <source>Atualizar registros existentes</source>
        <translation>Update existing records</translation>
    </message>
    <message>
        <location filename="../src/records/previadaatualizacao.cpp" line="42"/>
        <source>Atualizar registros existentes pelo campo…</source>
        <translation>Update existing records by the field…</translation>
    </message>
    <message>
        <location filename="../src/records/previadaatualizacao.cpp" line="53"/>
        <source>Linha</source>
        <translation>Line</translation>
    </message>
    <message>
        <location filename="../src/records/previadaatualizacao.cpp" line="53"/>
        <source>Campo</source>
        <translation>Field</translation>
    </message>
    <message>
        <location filename="../src/records/previadaatualizacao.cpp" line="53"/>
        <source>Antes → depois</source>
        <translation>Before → after</translation>
    </message>
    <message>
        <location filename="../src/records/previadaatualizacao.cpp" line="72"/>
        <source>(não atualizar: só acrescentar)</source>
        <translation>(do not update: only add)</translation>
    </message>
    <message>
        <location filename="../src/records/previadaatualizacao.cpp" line="89"/>
        <source>Comparando o arquivo com os registros…</source>
        <translation>Comparing the file with the records…</translation>
    </message>
    <message>
        <location filename="../src/records/previadaatualizacao.cpp" line="93"/>
        <source>A comparação foi cancelada.</source>
        <translation>The comparison was cancelled.</translation>
    </message>
    <message>
        <location filename="../src/records/previadaatualizacao.cpp" line="111"/>
        <source>Cada linha do arquivo será gravada como um registro novo.</source>
        <translation>Each line of the file will be saved as a new record.</translation>
    </message>
    <message>
        <location filename="../src/records/previadaatualizacao.cpp" line="117"/>
        <source>%1 novos, %2 alterados, %3 iguais e %4 recusados.</source>
        <translation>%1 new, %2 changed, %3 equal and %4 refused.</translation>
    </message>
    <message>
        <location filename="../src/records/previadaatualizacao.cpp" line="128"/>
        <source>novos</source>
        <translation>new</translation>
    </message>
    <message>
        <location filename="../src/records/previadaatualizacao.cpp" line="134"/>
        <source>alterados</source>
        <translation>changed</translation>
    </message>
    <message>
        <location filename="../src/records/previadaatualizacao.cpp" line="149"/>
        <source>iguais</source>
        <translation>equal</translation>
    </message>
    <message>
        <location filename="../src/records/previadaatualizacao.cpp" line="150"/>
        <source>recusados</source>
        <translation>refused</translation>
    </message>
    <message>
        <location filename="../src/records/previadaatualizacao.cpp" line="156"/>
        <source>e as linhas de valores recusados abaixo</source>
        <translation>and the lines of refused values below</translation>
    </message>
</context>
<context>
    <name>Registros</name>
    <message>
        <location filename="../src/data/registros.cpp" line="122"/>
        <source>Não é possível ordenar por &quot;%1&quot;.</source>
        <translation>Cannot sort by &quot;%1&quot;.</translation>
    </message>
    <message>
        <location filename="../src/data/registros.cpp" line="127"/>
        <source>Não é possível ordenar por &quot;%1&quot;: o cadastro não tem esse campo.</source>
        <translation>Cannot sort by &quot;%1&quot;: the register has no such field.</translation>
    </message>
</context>
<context>
    <name>RegrasDeNomes</name>
    <message>
        <location filename="../src/cadastro/regrasdenomes.cpp" line="9"/>
        <source>Informe o nome do cadastro.</source>
        <translation>Enter the register name.</translation>
    </message>
    <message>
        <location filename="../src/cadastro/regrasdenomes.cpp" line="11"/>
        <source>O nome do cadastro pode ter no máximo %1 caracteres.</source>
        <translation>The register name can have at most %1 characters.</translation>
    </message>
    <message>
        <location filename="../src/cadastro/regrasdenomes.cpp" line="13"/>
        <source>O nome do cadastro não pode começar com ~.</source>
        <translation>The cadastro&apos;s name cannot begin with ~.</translation>
    </message>
    <message>
        <location filename="../src/cadastro/regrasdenomes.cpp" line="22"/>
        <source>Já existe um cadastro chamado %1. Escolha outro nome.</source>
        <translation>A register named %1 already exists. Choose another name.</translation>
    </message>
    <message>
        <location filename="../src/cadastro/regrasdenomes.cpp" line="27"/>
        <source>O nome %1 se confunde com o do cadastro %2, que já existe. Escolha um nome que não se pareça com o de outro cadastro.</source>
        <translation>The name %1 can be mistaken for that of the register %2, which already exists. Choose a name that does not look like another register&apos;s.</translation>
    </message>
    <message>
        <location filename="../src/cadastro/regrasdenomes.cpp" line="46"/>
        <location filename="../src/cadastro/regrasdenomes.cpp" line="73"/>
        <source>Index é uma palavra reservada ao sistema - escolha outro nome para esse campo</source>
        <translation>Index is a word reserved by the system - choose another name for this field</translation>
    </message>
    <message>
        <location filename="../src/cadastro/regrasdenomes.cpp" line="48"/>
        <source>Foram encontrados campos com o mesmo nome.  Reveja os nomes e certifique-se de não haver nomes repetidos</source>
        <translation>Fields with the same name were found.  Review the names and make sure there are no repeated names</translation>
    </message>
    <message>
        <location filename="../src/cadastro/regrasdenomes.cpp" line="53"/>
        <source>Há um campo sem nome. Informe o nome de todos os campos.</source>
        <translation>There is a field without a name. Enter the name of every field.</translation>
    </message>
    <message>
        <location filename="../src/cadastro/regrasdenomes.cpp" line="55"/>
        <source>O campo %1 está sem tipo. Escolha o tipo do campo.</source>
        <translation>Field %1 has no type. Choose the field type.</translation>
    </message>
    <message>
        <location filename="../src/cadastro/regrasdenomes.cpp" line="57"/>
        <source>O nome do campo %1 pode ter no máximo %2 caracteres.</source>
        <translation>The name of field %1 can have at most %2 characters.</translation>
    </message>
    <message>
        <location filename="../src/cadastro/regrasdenomes.cpp" line="62"/>
        <source>O nome do campo %1 não pode começar e terminar com ~.</source>
        <translation>The name of the field %1 cannot start and end with ~.</translation>
    </message>
    <message>
        <location filename="../src/cadastro/regrasdenomes.cpp" line="76"/>
        <source>Os nomes dos campos %1 e %2 se confundem um com o outro. Escolha nomes que não se pareçam.</source>
        <translation>The names of the fields %1 and %2 can be mistaken for each other. Choose names that do not look alike.</translation>
    </message>
</context>
<context>
    <name>RegrasDoCampo</name>
    <message>
        <location filename="../src/cadastro/regrasdocampo.cpp" line="33"/>
        <source>Regras do Campo</source>
        <translation>Field Rules</translation>
    </message>
    <message>
        <location filename="../src/cadastro/regrasdocampo.cpp" line="34"/>
        <source>O&amp;brigatório</source>
        <translation>Re&amp;quired</translation>
    </message>
    <message>
        <location filename="../src/cadastro/regrasdocampo.cpp" line="35"/>
        <source>Ú&amp;nico</source>
        <translation>U&amp;nique</translation>
    </message>
    <message>
        <location filename="../src/cadastro/regrasdocampo.cpp" line="36"/>
        <source>&amp;Opções da lista:</source>
        <translation>List &amp;options:</translation>
    </message>
    <message>
        <location filename="../src/cadastro/regrasdocampo.cpp" line="37"/>
        <source>Aberto; Pago; Cancelado</source>
        <translation>Open; Paid; Cancelled</translation>
    </message>
</context>
<context>
    <name>RegrasDoRegistro</name>
    <message>
        <location filename="../src/data/regrasdoregistro.cpp" line="82"/>
        <source>Já existe um registro com %1 %2%3. O campo %1 não aceita valores repetidos.</source>
        <translation>There is already a record with %1 %2%3. The field %1 takes no repeated values.</translation>
    </message>
</context>
<context>
    <name>RelatorioDeErros</name>
    <message>
        <location filename="../src/ui/guarda.cpp" line="16"/>
        <source>Ocorreu um erro inesperado</source>
        <translation>An unexpected error occurred</translation>
    </message>
</context>
<context>
    <name>RelatorioEmLista</name>
    <message>
        <location filename="../src/printing/relatorioemlista.cpp" line="287"/>
        <source>Total geral: 1 registro</source>
        <translation>Grand total: 1 record</translation>
    </message>
    <message>
        <location filename="../src/printing/relatorioemlista.cpp" line="288"/>
        <source>Total geral: %1 registros</source>
        <translation>Grand total: %1 records</translation>
    </message>
    <message>
        <location filename="../src/printing/relatorioemlista.cpp" line="301"/>
        <source>(vazio)</source>
        <translation>(empty)</translation>
    </message>
    <message>
        <location filename="../src/printing/relatorioemlista.cpp" line="311"/>
        <source>Total de %1: 1 registro</source>
        <translation>Total of %1: 1 record</translation>
    </message>
    <message>
        <location filename="../src/printing/relatorioemlista.cpp" line="313"/>
        <source>Total de %1: %2 registros</source>
        <translation>Total of %1: %2 records</translation>
    </message>
    <message>
        <location filename="../src/printing/relatorioemlista.cpp" line="333"/>
        <source>Todos os registros</source>
        <translation>All records</translation>
    </message>
</context>
<context>
    <name>Restauracao</name>
    <message>
        <location filename="../src/copias/restauracao.cpp" line="95"/>
        <source>A cópia %1 tem comandos que não são de uma cópia de segurança do Tabelora, e não foi restaurada.</source>
        <translation>The file %1 holds statements that are not those of a Tabelora backup, and was not restored.</translation>
    </message>
    <message>
        <location filename="../src/copias/restauracao.cpp" line="102"/>
        <source>Cancelado. Nenhum cadastro foi alterado.</source>
        <translation>Cancelled. No register was changed.</translation>
    </message>
    <message>
        <location filename="../src/copias/restauracao.cpp" line="134"/>
        <source>Outra restauração está sendo feita neste servidor agora. Tente de novo quando ela terminar.</source>
        <translation>Another restore is running on this server now. Try again when it has finished.</translation>
    </message>
    <message>
        <location filename="../src/copias/restauracao.cpp" line="181"/>
        <source>A cópia %1 não tem o cadastro %2.</source>
        <translation>The backup %1 does not hold the register %2.</translation>
    </message>
    <message>
        <location filename="../src/copias/restauracao.cpp" line="184"/>
        <source>O nome %1 não pode ser dado a um cadastro restaurado.</source>
        <translation>The name %1 cannot be given to a restored register.</translation>
    </message>
    <message>
        <location filename="../src/copias/restauracao.cpp" line="205"/>
        <source>A restauração não foi feita, e nenhum cadastro mudou: antes de substituir um cadastro, é feita uma cópia do estado atual, e ela falhou.</source>
        <translation>The restore was not made, and no register changed: before a register is replaced, a backup of the current state is made, and it failed.</translation>
    </message>
    <message>
        <location filename="../src/copias/restauracao.cpp" line="242"/>
        <source>Este servidor de banco de dados não aceita o histórico dos cadastros de volta: ele precisa ser um MariaDB 10.11 ou mais novo.</source>
        <translation>This database server does not take the registers&apos; history back: it must be MariaDB 10.11 or newer.</translation>
    </message>
    <message>
        <location filename="../src/copias/restauracao.cpp" line="256"/>
        <source>Não foi possível abrir o arquivo %1.</source>
        <translation>Could not open the file %1.</translation>
    </message>
    <message>
        <location filename="../src/copias/restauracao.cpp" line="265"/>
        <source>A cópia de segurança %1 está danificada: foi alterada ou cortada depois de feita, e não pode ser usada.</source>
        <translation>The backup %1 is damaged: it was changed or cut short after it was made, and cannot be used.</translation>
    </message>
    <message>
        <location filename="../src/copias/restauracao.cpp" line="324"/>
        <source>Não foi possível saber se a restauração foi concluída: o banco de dados parou de responder no último passo. Abra o programa de novo e confira os cadastros; nenhum ficou pela metade.</source>
        <translation>Whether the restore was completed cannot be known: the database stopped answering at the last step. Open the program again and check the registers; none was left half restored.</translation>
    </message>
    <message>
        <location filename="../src/copias/restauracao.cpp" line="363"/>
        <source>Um dos cadastros está aberto por outro usuário. Tente de novo quando ele o fechar.</source>
        <translation>One of the registers is open by another user. Try again when they close it.</translation>
    </message>
    <message>
        <location filename="../src/copias/restauracao.cpp" line="366"/>
        <source>A restauração não foi feita, e nenhum cadastro mudou.</source>
        <translation>The restore was not made, and no register changed.</translation>
    </message>
    <message>
        <location filename="../src/copias/restauracao.cpp" line="401"/>
        <source>Cancelado.</source>
        <translation>Cancelled.</translation>
    </message>
</context>
<context>
    <name>SegurancaDaLigacao</name>
    <message>
        <location filename="../src/data/segurancadaligacao.cpp" line="43"/>
        <source>O servidor %1 não aceita conexão segura (TLS). Peça ao administrador que ative o TLS nele; se a rede for de confiança, desmarque &quot;Conexão segura (TLS)&quot; para este servidor em Ajuda → Uso em Rede, ou escreva sem_tls=%1 na seção [banco] do arquivo de configurações %2.</source>
        <translation>The server %1 does not accept a secure connection (TLS). Ask the administrator to turn TLS on there; if the network can be trusted, uncheck &quot;Secure connection (TLS)&quot; for this server in Help → Network Use, or write sem_tls=%1 in the [banco] section of the settings file %2.</translation>
    </message>
    <message>
        <location filename="../src/data/segurancadaligacao.cpp" line="50"/>
        <source>A conexão segura (TLS) falhou: o certificado do servidor %1 não foi confirmado. Informe o certificado da autoridade (CA) que o assinou em Ajuda → Uso em Rede, ou em ca= na seção [banco] do arquivo de configurações %2.</source>
        <translation>The secure connection (TLS) failed: the certificate of the server %1 could not be verified. Give the certificate of the authority (CA) that signed it in Help → Network Use, or as ca= in the [banco] section of the settings file %2.</translation>
    </message>
    <message>
        <location filename="../src/data/segurancadaligacao.cpp" line="57"/>
        <source>O servidor %1 pediu a senha sem criptografia, o que só se faz numa conexão segura: a senha não foi enviada. Marque &quot;Conexão segura (TLS)&quot; para este servidor em Ajuda → Uso em Rede, ou escreva tls=1 na seção [banco] do arquivo de configurações %2 (e tire o servidor de sem_tls, se estiver lá).</source>
        <translation>The server %1 asked for the password unencrypted, which is only done over a secure connection: the password was not sent. Check &quot;Secure connection (TLS)&quot; for this server in Help → Network Use, or write tls=1 in the [banco] section of the settings file %2 (and take the server out of sem_tls, if it is there).</translation>
    </message>
    <message>
        <location filename="../src/data/segurancadaligacao.cpp" line="64"/>
        <source>Não foi possível conectar ao banco de dados.</source>
        <translation>Could not connect to the database.</translation>
    </message>
</context>
<context>
    <name>SeletorDeVisoes</name>
    <message>
        <location filename="../src/records/seletordevisoes.cpp" line="165"/>
        <source>&amp;Visão</source>
        <translation>&amp;View</translation>
    </message>
    <message>
        <location filename="../src/records/seletordevisoes.cpp" line="166"/>
        <source>nome da visão</source>
        <translation>view name</translation>
    </message>
    <message>
        <location filename="../src/records/seletordevisoes.cpp" line="167"/>
        <source>Salvar</source>
        <translation>Save</translation>
    </message>
    <message>
        <location filename="../src/records/seletordevisoes.cpp" line="168"/>
        <source>Guardar o filtro, a ordem e as colunas com este nome</source>
        <translation>Keep the filter, the sort and the columns under this name</translation>
    </message>
    <message>
        <location filename="../src/records/seletordevisoes.cpp" line="169"/>
        <source>Excluir</source>
        <translation>Delete</translation>
    </message>
    <message>
        <location filename="../src/records/seletordevisoes.cpp" line="170"/>
        <source>Esquecer a visão deste nome</source>
        <translation>Forget the view of this name</translation>
    </message>
</context>
<context>
    <name>TDmDados</name>
    <message>
        <location filename="../src/data/tdmdados.cpp" line="28"/>
        <source>Há uma gravação cujo resultado ainda não se sabe neste servidor. Abra o cadastro e use Atualizar para conferi-la antes de trocar de servidor.</source>
        <translation>There is a save whose result is not yet known on this server. Open the register and use Refresh to check it before switching servers.</translation>
    </message>
</context>
<context>
    <name>TFrmAtualiza</name>
    <message>
        <location filename="../src/update/tfrmatualiza.cpp" line="40"/>
        <source>Download em andamento...</source>
        <translation>Download in progress...</translation>
    </message>
    <message>
        <location filename="../src/update/tfrmatualiza.cpp" line="51"/>
        <source>Cancelar</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <location filename="../src/update/tfrmatualiza.cpp" line="109"/>
        <source>O servidor da Orvalen não foi encontrado.</source>
        <translation>The Orvalen server was not found.</translation>
    </message>
    <message>
        <location filename="../src/update/tfrmatualiza.cpp" line="111"/>
        <source>O servidor da Orvalen recusou a conexão.</source>
        <translation>The Orvalen server refused the connection.</translation>
    </message>
    <message>
        <location filename="../src/update/tfrmatualiza.cpp" line="114"/>
        <source>O servidor da Orvalen demorou demais para responder.</source>
        <translation>The Orvalen server took too long to respond.</translation>
    </message>
    <message>
        <location filename="../src/update/tfrmatualiza.cpp" line="116"/>
        <source>O arquivo não foi encontrado no servidor da Orvalen.</source>
        <translation>The file was not found on the Orvalen server.</translation>
    </message>
    <message>
        <location filename="../src/update/tfrmatualiza.cpp" line="118"/>
        <source>O servidor da Orvalen encerrou a conexão.</source>
        <translation>The Orvalen server closed the connection.</translation>
    </message>
    <message>
        <location filename="../src/update/tfrmatualiza.cpp" line="123"/>
        <source>O servidor da Orvalen respondeu com o erro %1.</source>
        <translation>The Orvalen server responded with error %1.</translation>
    </message>
    <message>
        <location filename="../src/update/tfrmatualiza.cpp" line="124"/>
        <source>A comunicação com o servidor da Orvalen falhou.</source>
        <translation>Communication with the Orvalen server failed.</translation>
    </message>
    <message>
        <location filename="../src/update/tfrmatualiza.cpp" line="138"/>
        <source>A assinatura da atualização é grande demais.</source>
        <translation>The update signature is too large.</translation>
    </message>
    <message>
        <location filename="../src/update/tfrmatualiza.cpp" line="151"/>
        <source>Não foi possível obter a assinatura da atualização. %1</source>
        <translation>Could not get the update signature. %1</translation>
    </message>
    <message>
        <location filename="../src/update/tfrmatualiza.cpp" line="171"/>
        <source>Não foi possível criar uma pasta para o download: %1.</source>
        <translation>Could not create a folder for the download: %1.</translation>
    </message>
    <message>
        <location filename="../src/update/tfrmatualiza.cpp" line="177"/>
        <source>Não foi possível criar o arquivo %1: %2.</source>
        <translation>Could not create the file %1: %2.</translation>
    </message>
    <message>
        <location filename="../src/update/tfrmatualiza.cpp" line="203"/>
        <source>%1 de %2 — %3/s</source>
        <translation>%1 of %2 — %3/s</translation>
    </message>
    <message>
        <location filename="../src/update/tfrmatualiza.cpp" line="221"/>
        <source>O instalador recebido é maior do que o assinado.</source>
        <translation>The installer received is larger than the signed one.</translation>
    </message>
    <message>
        <location filename="../src/update/tfrmatualiza.cpp" line="225"/>
        <location filename="../src/update/tfrmatualiza.cpp" line="248"/>
        <location filename="../src/update/tfrmatualiza.cpp" line="280"/>
        <source>Não foi possível gravar o arquivo %1: %2.</source>
        <translation>Could not write the file %1: %2.</translation>
    </message>
    <message>
        <location filename="../src/update/tfrmatualiza.cpp" line="243"/>
        <source>O download da atualização falhou. %1</source>
        <translation>The update download failed. %1</translation>
    </message>
    <message>
        <location filename="../src/update/tfrmatualiza.cpp" line="257"/>
        <source>Não foi possível ler o arquivo %1.</source>
        <translation>Could not read the file %1.</translation>
    </message>
    <message>
        <location filename="../src/update/tfrmatualiza.cpp" line="267"/>
        <source>O instalador recebido está incompleto.</source>
        <translation>The installer received is incomplete.</translation>
    </message>
    <message>
        <location filename="../src/update/tfrmatualiza.cpp" line="285"/>
        <source>Não foi possível iniciar o instalador %1.</source>
        <translation>Could not start the installer %1.</translation>
    </message>
    <message>
        <location filename="../src/update/tfrmatualiza.cpp" line="300"/>
        <source>O download da atualização parou: em %1 segundos chegaram só %2.</source>
        <translation>The update download stalled: only %2 arrived in %1 seconds.</translation>
    </message>
    <message>
        <location filename="../src/update/tfrmatualiza.cpp" line="337"/>
        <source>A atualização não foi instalada. %1</source>
        <translation>The update was not installed. %1</translation>
    </message>
</context>
<context>
    <name>TFrmCadastros</name>
    <message>
        <location filename="../src/records/tfrmcadastros.cpp" line="786"/>
        <source>Cadastro</source>
        <translation>Register</translation>
    </message>
    <message>
        <location filename="../src/records/tfrmcadastros.cpp" line="787"/>
        <source>Ordenar por</source>
        <translation>Sort by</translation>
    </message>
    <message>
        <location filename="../src/records/tfrmcadastros.cpp" line="212"/>
        <source>Novo</source>
        <translation>New</translation>
    </message>
    <message>
        <location filename="../src/records/tfrmcadastros.cpp" line="221"/>
        <source>Salvar</source>
        <translation>Save</translation>
    </message>
    <message>
        <location filename="../src/records/tfrmcadastros.cpp" line="230"/>
        <source>Cancelar</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <location filename="../src/records/tfrmcadastros.cpp" line="239"/>
        <source>Excluir</source>
        <translation>Delete</translation>
    </message>
    <message>
        <location filename="../src/records/tfrmcadastros.cpp" line="248"/>
        <source>Atualizar</source>
        <translation>Refresh</translation>
    </message>
    <message>
        <location filename="../src/records/tfrmcadastros.cpp" line="257"/>
        <location filename="../src/records/tfrmcadastros.cpp" line="807"/>
        <source>Pesquisar</source>
        <translation>Search</translation>
    </message>
    <message>
        <location filename="../src/records/tfrmcadastros.cpp" line="266"/>
        <source>Imprimir</source>
        <translation>Print</translation>
    </message>
    <message>
        <location filename="../src/records/tfrmcadastros.cpp" line="276"/>
        <location filename="../src/records/tfrmcadastros.cpp" line="752"/>
        <location filename="../src/records/tfrmcadastros.cpp" line="764"/>
        <source>Tabela</source>
        <translation>Table</translation>
    </message>
    <message>
        <location filename="../src/records/tfrmcadastros.cpp" line="285"/>
        <source>Sair</source>
        <translation>Exit</translation>
    </message>
    <message>
        <location filename="../src/records/tfrmcadastros.cpp" line="643"/>
        <source> — Filtro: %1</source>
        <translation> — Filter: %1</translation>
    </message>
    <message>
        <location filename="../src/records/tfrmcadastros.cpp" line="686"/>
        <source>Confirma a exclusão desse registro? Ele fica na Lixeira, de onde pode ser restaurado.</source>
        <translation>Delete this record? It stays in the recycle bin, from where it can be restored.</translation>
    </message>
    <message>
        <location filename="../src/records/tfrmcadastros.cpp" line="786"/>
        <source>Cadastro — %1</source>
        <translation>Register — %1</translation>
    </message>
    <message>
        <location filename="../src/records/tfrmcadastros.cpp" line="795"/>
        <source>Filtro…</source>
        <translation>Filter…</translation>
    </message>
    <message>
        <location filename="../src/records/tfrmcadastros.cpp" line="796"/>
        <source>Mostrar só os registros que atendem a condições (Ctrl+Shift+F)</source>
        <translation>Show only the records that meet conditions (Ctrl+Shift+F)</translation>
    </message>
    <message>
        <location filename="../src/records/tfrmcadastros.cpp" line="797"/>
        <source>Resumo…</source>
        <translation>Summary…</translation>
    </message>
    <message>
        <location filename="../src/records/tfrmcadastros.cpp" line="798"/>
        <source>Agrupar os registros mostrados por um campo (Ctrl+G)</source>
        <translation>Group the records shown by a field (Ctrl+G)</translation>
    </message>
    <message>
        <location filename="../src/records/tfrmcadastros.cpp" line="799"/>
        <source>Importar…</source>
        <translation>Import…</translation>
    </message>
    <message>
        <location filename="../src/records/tfrmcadastros.cpp" line="800"/>
        <source>Trazer registros de uma planilha (CSV)</source>
        <translation>Load records from a spreadsheet (CSV)</translation>
    </message>
    <message>
        <location filename="../src/records/tfrmcadastros.cpp" line="801"/>
        <source>Exportar…</source>
        <translation>Export…</translation>
    </message>
    <message>
        <location filename="../src/records/tfrmcadastros.cpp" line="802"/>
        <source>Gravar os registros mostrados numa planilha (CSV)</source>
        <translation>Save the records shown to a spreadsheet (CSV)</translation>
    </message>
    <message>
        <location filename="../src/records/tfrmcadastros.cpp" line="803"/>
        <location filename="../src/records/tfrmcadastros.cpp" line="805"/>
        <source>Pesquisa</source>
        <translation>Search</translation>
    </message>
    <message>
        <location filename="../src/records/tfrmcadastros.cpp" line="804"/>
        <source>Campo</source>
        <translation>Field</translation>
    </message>
    <message>
        <location filename="../src/records/tfrmcadastros.cpp" line="807"/>
        <source>Limpar a pesquisa</source>
        <translation>Clear the search</translation>
    </message>
    <message>
        <location filename="../src/records/tfrmcadastros.cpp" line="466"/>
        <location filename="../src/records/tfrmcadastros.cpp" line="812"/>
        <source>(Todos os campos)</source>
        <translation>(All fields)</translation>
    </message>
    <message>
        <location filename="../src/records/tfrmcadastros.cpp" line="592"/>
        <source>Deseja salvar as alterações deste registro?</source>
        <translation>Do you want to save the changes to this record?</translation>
    </message>
    <message>
        <location filename="../src/records/tfrmcadastros.cpp" line="622"/>
        <source>Novo registro</source>
        <translation>New record</translation>
    </message>
    <message>
        <location filename="../src/records/tfrmcadastros.cpp" line="625"/>
        <source>Alterado — não salvo</source>
        <translation>Changed — not saved</translation>
    </message>
    <message>
        <location filename="../src/records/tfrmcadastros.cpp" line="629"/>
        <source>Nenhum registro encontrado</source>
        <translation>No records found</translation>
    </message>
    <message>
        <location filename="../src/records/tfrmcadastros.cpp" line="633"/>
        <source>Registro %1 de %2 (filtrados de %3)</source>
        <translation>Record %1 of %2 (filtered from %3)</translation>
    </message>
    <message>
        <location filename="../src/records/tfrmcadastros.cpp" line="636"/>
        <source>Registro %1 de %2</source>
        <translation>Record %1 of %2</translation>
    </message>
    <message>
        <location filename="../src/records/tfrmcadastros.cpp" line="672"/>
        <source>Registro salvo</source>
        <translation>Record saved</translation>
    </message>
    <message>
        <location filename="../src/records/tfrmcadastros.cpp" line="688"/>
        <source>Confirma a exclusão desse registro? [Processo sem volta]</source>
        <translation>Confirm deleting this record? [Cannot be undone]</translation>
    </message>
    <message>
        <location filename="../src/records/tfrmcadastros.cpp" line="752"/>
        <location filename="../src/records/tfrmcadastros.cpp" line="764"/>
        <source>Formulário</source>
        <translation>Form</translation>
    </message>
    <message>
        <location filename="../src/records/planilhasdoeditor.cpp" line="42"/>
        <source>Exportar registros</source>
        <translation>Export records</translation>
    </message>
    <message>
        <location filename="../src/records/planilhasdoeditor.cpp" line="58"/>
        <source>Exportando %1 registro(s)…</source>
        <translation>Exporting %1 record(s)…</translation>
    </message>
    <message>
        <location filename="../src/records/planilhasdoeditor.cpp" line="67"/>
        <source>Exportação cancelada. Nenhum arquivo foi gravado.</source>
        <translation>Export canceled. No file was saved.</translation>
    </message>
    <message>
        <location filename="../src/records/planilhasdoeditor.cpp" line="70"/>
        <source>Não foi possível gravar o arquivo %1.
%2</source>
        <translation>Could not save the file %1.
%2</translation>
    </message>
    <message>
        <location filename="../src/records/planilhasdoeditor.cpp" line="73"/>
        <source>%1 registro(s) exportado(s) para %2</source>
        <translation>%1 record(s) exported to %2</translation>
    </message>
    <message>
        <location filename="../src/records/planilhasdoeditor.cpp" line="81"/>
        <source>Importar planilha</source>
        <translation>Import spreadsheet</translation>
    </message>
    <message>
        <location filename="../src/records/planilhasdoeditor.cpp" line="117"/>
        <source>Importando %1…</source>
        <translation>Importing %1…</translation>
    </message>
    <message>
        <location filename="../src/records/planilhasdoeditor.cpp" line="127"/>
        <source>importação de %1 registro(s)</source>
        <translation>import of %1 record(s)</translation>
    </message>
    <message>
        <location filename="../src/records/planilhasdoeditor.cpp" line="129"/>
        <source>%1 registro(s) importado(s).</source>
        <translation>%1 record(s) imported.</translation>
    </message>
    <message>
        <location filename="../src/records/planilhasdoeditor.cpp" line="139"/>
        <source>Atualizando pelo arquivo %1…</source>
        <translation>Updating from the file %1…</translation>
    </message>
    <message>
        <location filename="../src/records/planilhasdoeditor.cpp" line="151"/>
        <source>atualização de %1 registro(s)</source>
        <translation>update of %1 record(s)</translation>
    </message>
    <message>
        <location filename="../src/records/planilhasdoeditor.cpp" line="155"/>
        <source>%1 registro(s) novo(s) e %2 alterado(s) gravados.</source>
        <translation>%1 new and %2 changed record(s) saved.</translation>
    </message>
</context>
<context>
    <name>TFrmCadastrosExcluidos</name>
    <message>
        <location filename="../src/cadastro/tfrmcadastrosexcluidos.cpp" line="27"/>
        <source>Cadastros excluídos</source>
        <translation>Deleted cadastros</translation>
    </message>
    <message>
        <location filename="../src/cadastro/tfrmcadastrosexcluidos.cpp" line="34"/>
        <source>&amp;Restaurar com o nome:</source>
        <translation>&amp;Restore with the name:</translation>
    </message>
    <message>
        <location filename="../src/cadastro/tfrmcadastrosexcluidos.cpp" line="42"/>
        <source>Res&amp;taurar</source>
        <translation>Res&amp;tore</translation>
    </message>
    <message>
        <location filename="../src/cadastro/tfrmcadastrosexcluidos.cpp" line="44"/>
        <source>E&amp;xcluir para sempre</source>
        <translation>Delete for &amp;good</translation>
    </message>
    <message>
        <location filename="../src/cadastro/tfrmcadastrosexcluidos.cpp" line="46"/>
        <source>&amp;Fechar</source>
        <translation>C&amp;lose</translation>
    </message>
    <message>
        <location filename="../src/cadastro/tfrmcadastrosexcluidos.cpp" line="81"/>
        <source>%1 — excluído em %2</source>
        <translation>%1 — deleted on %2</translation>
    </message>
    <message>
        <location filename="../src/cadastro/tfrmcadastrosexcluidos.cpp" line="118"/>
        <source>O cadastro %1 foi restaurado com todos os seus registros.</source>
        <translation>The cadastro %1 was restored with all its records.</translation>
    </message>
    <message>
        <location filename="../src/cadastro/tfrmcadastrosexcluidos.cpp" line="126"/>
        <source>Excluir para sempre o cadastro %1 e todos os seus registros? Esta exclusão não pode ser desfeita.</source>
        <translation>Delete the cadastro %1 and all its records for good? This cannot be undone.</translation>
    </message>
</context>
<context>
    <name>TFrmCopias</name>
    <message>
        <location filename="../src/cadastro/tfrmcopias.cpp" line="35"/>
        <source>Feita por você</source>
        <translation>Made by you</translation>
    </message>
    <message>
        <location filename="../src/cadastro/tfrmcopias.cpp" line="37"/>
        <source>Antes de uma restauração</source>
        <translation>Before a restore</translation>
    </message>
    <message>
        <location filename="../src/cadastro/tfrmcopias.cpp" line="41"/>
        <source>Automática</source>
        <translation>Automatic</translation>
    </message>
    <message>
        <location filename="../src/cadastro/tfrmcopias.cpp" line="56"/>
        <source>Cópias de segurança</source>
        <translation>Backups</translation>
    </message>
    <message>
        <location filename="../src/cadastro/tfrmcopias.cpp" line="64"/>
        <source>&amp;Escolher pasta…</source>
        <translation>&amp;Choose folder…</translation>
    </message>
    <message>
        <location filename="../src/cadastro/tfrmcopias.cpp" line="70"/>
        <source>Fazer cópias &amp;automaticamente (ao sair do programa e uma vez por dia)</source>
        <translation>Make backups &amp;automatically (when the program ends and once a day)</translation>
    </message>
    <message>
        <location filename="../src/cadastro/tfrmcopias.cpp" line="77"/>
        <source>Das cópias automáticas ficam a última de cada um dos últimos 7 dias, de cada uma das últimas 4 semanas e de cada um dos últimos 12 meses.</source>
        <translation>Of the automatic backups, the last one of each of the last 7 days, of each of the last 4 weeks and of each of the last 12 months is kept.</translation>
    </message>
    <message>
        <location filename="../src/cadastro/tfrmcopias.cpp" line="79"/>
        <source>Num servidor da rede, as cópias costumam ficar a cargo do administrador dele. Ligue as cópias automáticas se quiser ter também as suas.</source>
        <translation>On a network server, backups are usually its administrator&apos;s task. Turn automatic backups on if you want your own as well.</translation>
    </message>
    <message>
        <location filename="../src/cadastro/tfrmcopias.cpp" line="85"/>
        <source>Data</source>
        <translation>Date</translation>
    </message>
    <message>
        <location filename="../src/cadastro/tfrmcopias.cpp" line="85"/>
        <source>Tipo</source>
        <translation>Type</translation>
    </message>
    <message>
        <location filename="../src/cadastro/tfrmcopias.cpp" line="85"/>
        <source>Tamanho</source>
        <translation>Size</translation>
    </message>
    <message>
        <location filename="../src/cadastro/tfrmcopias.cpp" line="85"/>
        <source>Cadastros</source>
        <translation>Registers</translation>
    </message>
    <message>
        <location filename="../src/cadastro/tfrmcopias.cpp" line="85"/>
        <source>Registros</source>
        <translation>Records</translation>
    </message>
    <message>
        <location filename="../src/cadastro/tfrmcopias.cpp" line="94"/>
        <source>Fazer uma &amp;cópia agora</source>
        <translation>&amp;Back up now</translation>
    </message>
    <message>
        <location filename="../src/cadastro/tfrmcopias.cpp" line="95"/>
        <source>&amp;Restaurar…</source>
        <translation>&amp;Restore…</translation>
    </message>
    <message>
        <location filename="../src/cadastro/tfrmcopias.cpp" line="97"/>
        <source>Restaurar de &amp;outro arquivo…</source>
        <translation>Restore from an&amp;other file…</translation>
    </message>
    <message>
        <location filename="../src/cadastro/tfrmcopias.cpp" line="98"/>
        <source>&amp;Fechar</source>
        <translation>C&amp;lose</translation>
    </message>
    <message>
        <location filename="../src/cadastro/tfrmcopias.cpp" line="148"/>
        <source>Cancelado.</source>
        <translation>Cancelled.</translation>
    </message>
    <message>
        <location filename="../src/cadastro/tfrmcopias.cpp" line="161"/>
        <source>Pasta: %1</source>
        <translation>Folder: %1</translation>
    </message>
    <message>
        <location filename="../src/cadastro/tfrmcopias.cpp" line="196"/>
        <source>Pasta das cópias de segurança</source>
        <translation>Backup folder</translation>
    </message>
    <message>
        <location filename="../src/cadastro/tfrmcopias.cpp" line="221"/>
        <source>Cópia de segurança feita: %1</source>
        <translation>Backup made: %1</translation>
    </message>
    <message>
        <location filename="../src/cadastro/tfrmcopias.cpp" line="239"/>
        <source>Restaurar uma cópia de segurança</source>
        <translation>Restore a backup</translation>
    </message>
    <message>
        <location filename="../src/cadastro/tfrmcopias.cpp" line="240"/>
        <source>Cópias de segurança do Tabelora (*.sql.gz);;Todos os arquivos (*)</source>
        <translation>Tabelora backups (*.sql.gz);;All files (*)</translation>
    </message>
    <message>
        <location filename="../src/cadastro/tfrmcopias.cpp" line="249"/>
        <source>Conferindo a cópia de segurança…</source>
        <translation>Checking the backup…</translation>
    </message>
    <message>
        <location filename="../src/cadastro/tfrmcopias.cpp" line="268"/>
        <source>Restaurando a cópia de segurança…</source>
        <translation>Restoring the backup…</translation>
    </message>
    <message>
        <location filename="../src/cadastro/tfrmcopias.cpp" line="274"/>
        <source>Cópia restaurada: %1 cadastros, com %2 registros.</source>
        <translation>Backup restored: %1 registers, with %2 records.</translation>
    </message>
    <message>
        <location filename="../src/cadastro/tfrmcopias.cpp" line="279"/>
        <source>O que foi substituído está na cópia %1.</source>
        <translation>What was replaced is in the backup %1.</translation>
    </message>
</context>
<context>
    <name>TFrmEtiquetas</name>
    <message>
        <location filename="../src/printing/tfrmetiquetas.cpp" line="109"/>
        <source>Etiquetas</source>
        <translation>Labels</translation>
    </message>
    <message>
        <location filename="../src/printing/tfrmetiquetas.cpp" line="110"/>
        <source>&amp;Folha:</source>
        <translation>&amp;Sheet:</translation>
    </message>
    <message>
        <location filename="../src/printing/tfrmetiquetas.cpp" line="111"/>
        <source>Personalizada</source>
        <translation>Custom</translation>
    </message>
    <message>
        <location filename="../src/printing/tfrmetiquetas.cpp" line="112"/>
        <source>Colunas:</source>
        <translation>Columns:</translation>
    </message>
    <message>
        <location filename="../src/printing/tfrmetiquetas.cpp" line="113"/>
        <source>Linhas:</source>
        <translation>Rows:</translation>
    </message>
    <message>
        <location filename="../src/printing/tfrmetiquetas.cpp" line="114"/>
        <source>Largura:</source>
        <translation>Width:</translation>
    </message>
    <message>
        <location filename="../src/printing/tfrmetiquetas.cpp" line="115"/>
        <source>Altura:</source>
        <translation>Height:</translation>
    </message>
    <message>
        <location filename="../src/printing/tfrmetiquetas.cpp" line="116"/>
        <source>Margem superior:</source>
        <translation>Top margin:</translation>
    </message>
    <message>
        <location filename="../src/printing/tfrmetiquetas.cpp" line="117"/>
        <source>Margem esquerda:</source>
        <translation>Left margin:</translation>
    </message>
    <message>
        <location filename="../src/printing/tfrmetiquetas.cpp" line="118"/>
        <source>Espaço entre colunas:</source>
        <translation>Gap between columns:</translation>
    </message>
    <message>
        <location filename="../src/printing/tfrmetiquetas.cpp" line="119"/>
        <source>Espaço entre linhas:</source>
        <translation>Gap between rows:</translation>
    </message>
    <message>
        <location filename="../src/printing/tfrmetiquetas.cpp" line="122"/>
        <source>&amp;Campos:</source>
        <translation>&amp;Fields:</translation>
    </message>
    <message>
        <location filename="../src/printing/tfrmetiquetas.cpp" line="123"/>
        <source>&amp;Subir</source>
        <translation>Move &amp;up</translation>
    </message>
    <message>
        <location filename="../src/printing/tfrmetiquetas.cpp" line="124"/>
        <source>&amp;Descer</source>
        <translation>Move &amp;down</translation>
    </message>
    <message>
        <location filename="../src/printing/tfrmetiquetas.cpp" line="125"/>
        <source>Começar na &amp;etiqueta:</source>
        <translation>Start at &amp;label:</translation>
    </message>
    <message>
        <location filename="../src/printing/tfrmetiquetas.cpp" line="126"/>
        <source>&amp;Página de teste</source>
        <translation>&amp;Test page</translation>
    </message>
    <message>
        <location filename="../src/printing/tfrmetiquetas.cpp" line="127"/>
        <source>&amp;Visualizar</source>
        <translation>&amp;Preview</translation>
    </message>
    <message>
        <location filename="../src/printing/tfrmetiquetas.cpp" line="128"/>
        <source>Cancelar</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>TFrmExcluirCadastro</name>
    <message>
        <location filename="../src/cadastro/tfrmexcluircadastro.cpp" line="27"/>
        <source>Excluir Cadastros</source>
        <translation>Delete Registers</translation>
    </message>
    <message>
        <location filename="../src/cadastro/tfrmexcluircadastro.cpp" line="40"/>
        <source>Excluir a estrutura do cadastro e todos os seus registros</source>
        <translation>Delete the register structure and all its records</translation>
    </message>
    <message>
        <location filename="../src/cadastro/tfrmexcluircadastro.cpp" line="64"/>
        <source>ATENÇÃO!!!  ESTE PROCESSO EXCLUIRÁ TODA A ESTRUTURA DO CADASTRO SELECIONADO E TODOS OS REGISTROS ASSOCIADOS A ELE.  O CADASTRO PODE SER RECUPERADO EM &quot;Cadastros excluídos…&quot;, NO MENU GERENCIAR CADASTROS, ATÉ QUE SEJA EXCLUÍDO DE LÁ PARA SEMPRE.</source>
        <translation>WARNING!!!  THIS WILL DELETE THE WHOLE STRUCTURE OF THE SELECTED CADASTRO AND ALL ITS RECORDS.  THE CADASTRO CAN BE RECOVERED IN &quot;Deleted cadastros…&quot;, IN THE MANAGE CADASTROS MENU, UNTIL IT IS DELETED FOR GOOD FROM THERE.</translation>
    </message>
    <message>
        <location filename="../src/cadastro/tfrmexcluircadastro.cpp" line="69"/>
        <source>Confirma a exclusão do cadastro e de seus registros?</source>
        <translation>Confirm deleting the cadastro and its records?</translation>
    </message>
    <message>
        <location filename="../src/cadastro/tfrmexcluircadastro.cpp" line="84"/>
        <source>Não foi possível excluir o cadastro %1.</source>
        <translation>Could not delete the register %1.</translation>
    </message>
    <message>
        <location filename="../src/cadastro/tfrmexcluircadastro.cpp" line="94"/>
        <source>Para excluir um cadastro primeiramente selecione-o abaixo e depois clique em excluir nesse menu</source>
        <translation>To delete a register, first select it below and then click Delete in this menu</translation>
    </message>
</context>
<context>
    <name>TFrmGrafico</name>
    <message>
        <location filename="../src/records/tfrmgrafico.cpp" line="35"/>
        <source>Gráfico</source>
        <translation>Chart</translation>
    </message>
    <message>
        <location filename="../src/records/tfrmgrafico.cpp" line="40"/>
        <source>Barras</source>
        <translation>Bars</translation>
    </message>
    <message>
        <location filename="../src/records/tfrmgrafico.cpp" line="40"/>
        <source>Pizza</source>
        <translation>Pie</translation>
    </message>
    <message>
        <location filename="../src/records/tfrmgrafico.cpp" line="42"/>
        <source>Registros</source>
        <translation>Records</translation>
    </message>
    <message>
        <location filename="../src/records/tfrmgrafico.cpp" line="44"/>
        <source>Soma de %1</source>
        <translation>Sum of %1</translation>
    </message>
    <message>
        <location filename="../src/records/tfrmgrafico.cpp" line="53"/>
        <source>&amp;Salvar…</source>
        <translation>&amp;Save…</translation>
    </message>
    <message>
        <location filename="../src/records/tfrmgrafico.cpp" line="54"/>
        <source>&amp;Imprimir…</source>
        <translation>&amp;Print…</translation>
    </message>
    <message>
        <location filename="../src/records/tfrmgrafico.cpp" line="55"/>
        <source>&amp;Fechar</source>
        <translation>C&amp;lose</translation>
    </message>
    <message>
        <location filename="../src/records/tfrmgrafico.cpp" line="150"/>
        <source>Salvar o gráfico</source>
        <translation>Save the chart</translation>
    </message>
    <message>
        <location filename="../src/records/tfrmgrafico.cpp" line="151"/>
        <source>Figura PNG (*.png);;Documento PDF (*.pdf)</source>
        <translation>PNG picture (*.png);;PDF document (*.pdf)</translation>
    </message>
    <message>
        <location filename="../src/records/tfrmgrafico.cpp" line="156"/>
        <source>Não foi possível gravar o arquivo %1.</source>
        <translation>The file %1 could not be written.</translation>
    </message>
</context>
<context>
    <name>TFrmHistorico</name>
    <message>
        <location filename="../src/records/tfrmhistorico.cpp" line="40"/>
        <source>Histórico do registro</source>
        <translation>Record history</translation>
    </message>
    <message>
        <location filename="../src/records/tfrmhistorico.cpp" line="50"/>
        <source>Quando</source>
        <translation>When</translation>
    </message>
    <message>
        <location filename="../src/records/tfrmhistorico.cpp" line="50"/>
        <source>Quem</source>
        <translation>Who</translation>
    </message>
    <message>
        <location filename="../src/records/tfrmhistorico.cpp" line="50"/>
        <source>O que mudou (antes → depois)</source>
        <translation>What changed (before → after)</translation>
    </message>
    <message>
        <location filename="../src/records/tfrmhistorico.cpp" line="61"/>
        <source>&amp;Guardar o histórico deste cadastro</source>
        <translation>&amp;Keep this cadastro&apos;s history</translation>
    </message>
    <message>
        <location filename="../src/records/tfrmhistorico.cpp" line="63"/>
        <source>&amp;Restaurar esta versão</source>
        <translation>&amp;Restore this version</translation>
    </message>
    <message>
        <location filename="../src/records/tfrmhistorico.cpp" line="65"/>
        <source>&amp;Fechar</source>
        <translation>C&amp;lose</translation>
    </message>
    <message>
        <location filename="../src/records/tfrmhistorico.cpp" line="97"/>
        <source>Lendo o histórico do registro…</source>
        <translation>Reading the record&apos;s history…</translation>
    </message>
    <message>
        <location filename="../src/records/tfrmhistorico.cpp" line="108"/>
        <source>A leitura do histórico foi cancelada.</source>
        <translation>Reading the history was cancelled.</translation>
    </message>
    <message>
        <location filename="../src/records/tfrmhistorico.cpp" line="118"/>
        <source>Como estava quando o histórico começou</source>
        <translation>As it was when the history began</translation>
    </message>
    <message>
        <location filename="../src/records/tfrmhistorico.cpp" line="119"/>
        <source>Incluído</source>
        <translation>Added</translation>
    </message>
    <message>
        <location filename="../src/records/tfrmhistorico.cpp" line="126"/>
        <source>(vazio)</source>
        <translation>(empty)</translation>
    </message>
    <message>
        <location filename="../src/records/tfrmhistorico.cpp" line="133"/>
        <source>Gravado sem mudar os valores</source>
        <translation>Saved without changing the values</translation>
    </message>
    <message numerus="yes">
        <location filename="../src/records/tfrmhistorico.cpp" line="140"/>
        <source>%n versão(ões) deste registro, a mais nova primeiro.</source>
        <translation>
            <numerusform>%n version of this record, newest first.</numerusform>
            <numerusform>%n versions of this record, newest first.</numerusform>
        </translation>
    </message>
    <message>
        <location filename="../src/records/tfrmhistorico.cpp" line="152"/>
        <source> (atual)</source>
        <translation> (current)</translation>
    </message>
    <message>
        <location filename="../src/records/tfrmhistorico.cpp" line="153"/>
        <source>(desconhecido)</source>
        <translation>(unknown)</translation>
    </message>
    <message>
        <location filename="../src/records/tfrmhistorico.cpp" line="169"/>
        <source>Guardar o histórico do cadastro %1? Daqui em diante o servidor guarda cada versão dos registros, quem a gravou e os registros excluídos.</source>
        <translation>Keep the history of the cadastro %1? From now on the server keeps every version of the records, who wrote it, and the deleted records.</translation>
    </message>
    <message>
        <location filename="../src/records/tfrmhistorico.cpp" line="177"/>
        <source>Guardando o histórico do cadastro…</source>
        <translation>Keeping the cadastro&apos;s history…</translation>
    </message>
    <message>
        <location filename="../src/records/tfrmhistorico.cpp" line="180"/>
        <source>A mudança foi cancelada; o histórico não é guardado.</source>
        <translation>The change was cancelled; the history is not kept.</translation>
    </message>
</context>
<context>
    <name>TFrmImportar</name>
    <message>
        <location filename="../src/records/tfrmimportar.cpp" line="76"/>
        <source>Linha</source>
        <translation>Line</translation>
    </message>
    <message>
        <location filename="../src/records/tfrmimportar.cpp" line="76"/>
        <source>Campo</source>
        <translation>Field</translation>
    </message>
    <message>
        <location filename="../src/records/tfrmimportar.cpp" line="77"/>
        <source>Texto</source>
        <translation>Text</translation>
    </message>
    <message>
        <location filename="../src/records/tfrmimportar.cpp" line="77"/>
        <source>Motivo</source>
        <translation>Reason</translation>
    </message>
    <message>
        <location filename="../src/records/tfrmimportar.cpp" line="92"/>
        <source>Importar planilha</source>
        <translation>Import spreadsheet</translation>
    </message>
    <message>
        <location filename="../src/records/tfrmimportar.cpp" line="100"/>
        <source>Colunas do arquivo e os campos para onde vão</source>
        <translation>The file&apos;s columns and the fields they go to</translation>
    </message>
    <message>
        <location filename="../src/records/tfrmimportar.cpp" line="103"/>
        <source>Coluna do arquivo</source>
        <translation>File column</translation>
    </message>
    <message>
        <location filename="../src/records/tfrmimportar.cpp" line="103"/>
        <source>Vai para o campo</source>
        <translation>Goes to field</translation>
    </message>
    <message>
        <location filename="../src/records/tfrmimportar.cpp" line="117"/>
        <source>(não importar)</source>
        <translation>(do not import)</translation>
    </message>
    <message>
        <location filename="../src/records/tfrmimportar.cpp" line="129"/>
        <source>Prévia: as primeiras linhas como serão gravadas</source>
        <translation>Preview: the first lines as they will be saved</translation>
    </message>
    <message>
        <location filename="../src/records/tfrmimportar.cpp" line="136"/>
        <source>Valores recusados</source>
        <translation>Rejected values</translation>
    </message>
    <message>
        <location filename="../src/records/tfrmimportar.cpp" line="148"/>
        <source>Importar</source>
        <translation>Import</translation>
    </message>
    <message>
        <location filename="../src/records/tfrmimportar.cpp" line="150"/>
        <source>Só os novos</source>
        <translation>Only the new</translation>
    </message>
    <message>
        <location filename="../src/records/tfrmimportar.cpp" line="152"/>
        <source>Só as alterações</source>
        <translation>Only the changes</translation>
    </message>
    <message>
        <location filename="../src/records/tfrmimportar.cpp" line="155"/>
        <location filename="../src/records/tfrmimportar.cpp" line="209"/>
        <source>Não importar nada</source>
        <translation>Import nothing</translation>
    </message>
    <message>
        <location filename="../src/records/tfrmimportar.cpp" line="174"/>
        <source>Conferindo %1…</source>
        <translation>Checking %1…</translation>
    </message>
    <message>
        <location filename="../src/records/tfrmimportar.cpp" line="209"/>
        <source>Não gravar nada</source>
        <translation>Save nothing</translation>
    </message>
    <message>
        <location filename="../src/records/tfrmimportar.cpp" line="215"/>
        <source>Gravar tudo</source>
        <translation>Save all</translation>
    </message>
    <message>
        <location filename="../src/records/tfrmimportar.cpp" line="224"/>
        <source>tabulação</source>
        <translation>tab</translation>
    </message>
    <message>
        <location filename="../src/records/tfrmimportar.cpp" line="230"/>
        <source>Planilha %1: %2 linha(s) de registros.</source>
        <translation>Spreadsheet %1: %2 line(s) of records.</translation>
    </message>
    <message>
        <location filename="../src/records/tfrmimportar.cpp" line="232"/>
        <source>Arquivo %1, separado por %2: %3 linha(s) de registros.</source>
        <translation>File %1, separated by %2: %3 line(s) of records.</translation>
    </message>
    <message>
        <location filename="../src/records/tfrmimportar.cpp" line="235"/>
        <source>%1 linha(s) têm valores recusados (listados abaixo) e não serão importadas.</source>
        <translation>%1 line(s) have rejected values (listed below) and will not be imported.</translation>
    </message>
    <message>
        <location filename="../src/records/tfrmimportar.cpp" line="257"/>
        <source>Valor recusado: a linha não será importada.</source>
        <translation>Rejected value: the line will not be imported.</translation>
    </message>
    <message>
        <location filename="../src/records/tfrmimportar.cpp" line="269"/>
        <source>Importar só as %1 linha(s) válidas</source>
        <translation>Import only the %1 valid line(s)</translation>
    </message>
    <message>
        <location filename="../src/records/tfrmimportar.cpp" line="270"/>
        <source>Importar %1 linha(s)</source>
        <translation>Import %1 line(s)</translation>
    </message>
</context>
<context>
    <name>TFrmImpressao</name>
    <message>
        <location filename="../src/printing/tfrmimpressao.cpp" line="78"/>
        <source>Impressão</source>
        <translation>Printing</translation>
    </message>
    <message>
        <location filename="../src/printing/tfrmimpressao.cpp" line="79"/>
        <source>Imprimir registro atual</source>
        <translation>Print current record</translation>
    </message>
    <message>
        <location filename="../src/printing/tfrmimpressao.cpp" line="80"/>
        <source>Imprimir todos os registros filtrados</source>
        <translation>Print all filtered records</translation>
    </message>
    <message>
        <location filename="../src/printing/tfrmimpressao.cpp" line="81"/>
        <source>Relatório em lista</source>
        <translation>List report</translation>
    </message>
    <message>
        <location filename="../src/printing/tfrmimpressao.cpp" line="82"/>
        <source>Ficha</source>
        <translation>Record sheet</translation>
    </message>
    <message>
        <location filename="../src/printing/tfrmimpressao.cpp" line="83"/>
        <source>Etiquetas</source>
        <translation>Labels</translation>
    </message>
    <message>
        <location filename="../src/printing/tfrmimpressao.cpp" line="84"/>
        <source>Mala direta</source>
        <translation>Form letter</translation>
    </message>
    <message>
        <location filename="../src/printing/tfrmimpressao.cpp" line="101"/>
        <source>****Cadastro gerado pelo Tabelora - Orvalen / %1****</source>
        <translation>****Register made by Tabelora - Orvalen / %1****</translation>
    </message>
    <message>
        <location filename="../src/printing/tfrmimpressao.cpp" line="163"/>
        <source>Serão impressos %1 registros, em cerca de %2 páginas. Deseja continuar?</source>
        <translation>%1 records will be printed, on about %2 pages. Do you want to continue?</translation>
    </message>
</context>
<context>
    <name>TFrmLixeira</name>
    <message>
        <location filename="../src/records/tfrmlixeira.cpp" line="41"/>
        <source>Lixeira de %1</source>
        <translation>Recycle bin of %1</translation>
    </message>
    <message>
        <location filename="../src/records/tfrmlixeira.cpp" line="55"/>
        <source>Guardar o histórico por (dias):</source>
        <translation>Keep the history for (days):</translation>
    </message>
    <message>
        <location filename="../src/records/tfrmlixeira.cpp" line="61"/>
        <source>Apagar o histórico mais &amp;antigo</source>
        <translation>Delete the &amp;oldest history</translation>
    </message>
    <message>
        <location filename="../src/records/tfrmlixeira.cpp" line="70"/>
        <source>&amp;Restaurar</source>
        <translation>&amp;Restore</translation>
    </message>
    <message>
        <location filename="../src/records/tfrmlixeira.cpp" line="72"/>
        <source>Restaurar &amp;todos</source>
        <translation>Restore &amp;all</translation>
    </message>
    <message>
        <location filename="../src/records/tfrmlixeira.cpp" line="74"/>
        <source>&amp;Esvaziar a lixeira</source>
        <translation>&amp;Empty the recycle bin</translation>
    </message>
    <message>
        <location filename="../src/records/tfrmlixeira.cpp" line="76"/>
        <source>&amp;Fechar</source>
        <translation>C&amp;lose</translation>
    </message>
    <message>
        <location filename="../src/records/tfrmlixeira.cpp" line="89"/>
        <source>Esvaziar a lixeira apaga para sempre %1 versão(ões) guardada(s) deste cadastro: os registros excluídos e as versões anteriores dos registros atuais. Continuar?</source>
        <translation>Emptying the recycle bin deletes for good %1 kept version(s) of this cadastro: the deleted records and the earlier versions of the current records. Continue?</translation>
    </message>
    <message>
        <location filename="../src/records/tfrmlixeira.cpp" line="99"/>
        <source>Serão apagadas para sempre %1 versão(ões) deste cadastro encerrada(s) há mais de %2 dia(s). Continuar?</source>
        <translation>%1 version(s) of this cadastro that ended more than %2 day(s) ago will be deleted for good. Continue?</translation>
    </message>
    <message>
        <location filename="../src/records/tfrmlixeira.cpp" line="124"/>
        <source>Lendo a lixeira…</source>
        <translation>Reading the recycle bin…</translation>
    </message>
    <message>
        <location filename="../src/records/tfrmlixeira.cpp" line="132"/>
        <source>A leitura da lixeira foi cancelada.</source>
        <translation>Reading the recycle bin was cancelled.</translation>
    </message>
    <message>
        <location filename="../src/records/tfrmlixeira.cpp" line="139"/>
        <source>Excluído em</source>
        <translation>Deleted on</translation>
    </message>
    <message>
        <location filename="../src/records/tfrmlixeira.cpp" line="139"/>
        <source>Por</source>
        <translation>By</translation>
    </message>
    <message>
        <location filename="../src/records/tfrmlixeira.cpp" line="155"/>
        <source>(desconhecido)</source>
        <translation>(unknown)</translation>
    </message>
    <message numerus="yes">
        <location filename="../src/records/tfrmlixeira.cpp" line="165"/>
        <source>%n registro(s) excluído(s) na lixeira.</source>
        <translation>
            <numerusform>%n deleted record in the recycle bin.</numerusform>
            <numerusform>%n deleted records in the recycle bin.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <location filename="../src/records/tfrmlixeira.cpp" line="187"/>
        <source>Restaurando %n registro(s)…</source>
        <translation>
            <numerusform>Restoring %n record…</numerusform>
            <numerusform>Restoring %n records…</numerusform>
        </translation>
    </message>
    <message>
        <location filename="../src/records/tfrmlixeira.cpp" line="197"/>
        <source>A restauração foi cancelada; nenhum registro foi restaurado.</source>
        <translation>The restore was cancelled; no record was restored.</translation>
    </message>
    <message>
        <location filename="../src/records/tfrmlixeira.cpp" line="212"/>
        <source>%1 registro(s) restaurado(s); os demais já tinham sido restaurados por outro usuário.</source>
        <translation>%1 record(s) restored; the others had already been restored by another user.</translation>
    </message>
    <message>
        <location filename="../src/records/tfrmlixeira.cpp" line="231"/>
        <source>Restaurar os %1 registro(s) da lixeira?</source>
        <translation>Restore the %1 record(s) in the recycle bin?</translation>
    </message>
    <message>
        <location filename="../src/records/tfrmlixeira.cpp" line="242"/>
        <source>Contando as versões…</source>
        <translation>Counting the versions…</translation>
    </message>
    <message>
        <location filename="../src/records/tfrmlixeira.cpp" line="249"/>
        <source>A contagem foi cancelada; nada foi apagado.</source>
        <translation>The count was cancelled; nothing was deleted.</translation>
    </message>
    <message>
        <location filename="../src/records/tfrmlixeira.cpp" line="251"/>
        <source>Não há versões a apagar.</source>
        <translation>There are no versions to delete.</translation>
    </message>
    <message>
        <location filename="../src/records/tfrmlixeira.cpp" line="257"/>
        <source>Apagando versões…</source>
        <translation>Deleting versions…</translation>
    </message>
    <message>
        <location filename="../src/records/tfrmlixeira.cpp" line="261"/>
        <source>A exclusão das versões foi cancelada.</source>
        <translation>Deleting the versions was cancelled.</translation>
    </message>
</context>
<context>
    <name>TFrmMalaDireta</name>
    <message>
        <location filename="../src/printing/tfrmmaladireta.cpp" line="66"/>
        <source>Mala direta</source>
        <translation>Form letter</translation>
    </message>
    <message>
        <location filename="../src/printing/tfrmmaladireta.cpp" line="67"/>
        <source>&amp;Texto da carta (os campos entre « e »):</source>
        <translation>Letter &amp;text (fields between « and »):</translation>
    </message>
    <message>
        <location filename="../src/printing/tfrmmaladireta.cpp" line="68"/>
        <source>&amp;Inserir campo</source>
        <translation>&amp;Insert field</translation>
    </message>
    <message>
        <location filename="../src/printing/tfrmmaladireta.cpp" line="69"/>
        <source>&amp;Abrir arquivo…</source>
        <translation>&amp;Open file…</translation>
    </message>
    <message>
        <location filename="../src/printing/tfrmmaladireta.cpp" line="70"/>
        <source>&amp;Visualizar</source>
        <translation>&amp;Preview</translation>
    </message>
    <message>
        <location filename="../src/printing/tfrmmaladireta.cpp" line="71"/>
        <source>Cancelar</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <location filename="../src/printing/tfrmmaladireta.cpp" line="77"/>
        <source>Abrir a carta</source>
        <translation>Open the letter</translation>
    </message>
    <message>
        <location filename="../src/printing/tfrmmaladireta.cpp" line="77"/>
        <source>Textos e páginas (*.txt *.htm *.html);;Todos (*)</source>
        <translation>Texts and web pages (*.txt *.htm *.html);;All files (*)</translation>
    </message>
</context>
<context>
    <name>TFrmNovo</name>
    <message>
        <location filename="../src/cadastro/tfrmnovo.cpp" line="51"/>
        <source>Um registro do banco de dados tem tamanho limitado, e cada campo de texto reserva espaço para 255 caracteres: um cadastro comporta no máximo 64 campos de texto. Use Número, Data ou Hora onde couber, ou divida os campos em dois cadastros.</source>
        <translation>A database record has a limited size, and each text field reserves space for 255 characters: a register can hold at most 64 text fields. Use Number, Date or Time where possible, or split the fields into two registers.</translation>
    </message>
    <message>
        <location filename="../src/cadastro/tfrmnovo.cpp" line="183"/>
        <source>Novo Cadastro</source>
        <translation>New Register</translation>
    </message>
    <message>
        <location filename="../src/cadastro/tfrmnovo.cpp" line="184"/>
        <source>Nome do Cadastro</source>
        <translation>Register Name</translation>
    </message>
    <message>
        <location filename="../src/cadastro/tfrmnovo.cpp" line="185"/>
        <source>Campos</source>
        <translation>Fields</translation>
    </message>
    <message>
        <location filename="../src/cadastro/tfrmnovo.cpp" line="186"/>
        <source>Tipo</source>
        <translation>Type</translation>
    </message>
    <message>
        <location filename="../src/cadastro/tfrmnovo.cpp" line="186"/>
        <source>Nome</source>
        <translation>Name</translation>
    </message>
    <message>
        <location filename="../src/cadastro/tfrmnovo.cpp" line="187"/>
        <source>Tipo do Campo</source>
        <translation>Field Type</translation>
    </message>
    <message>
        <location filename="../src/cadastro/tfrmnovo.cpp" line="189"/>
        <source>Novo Campo ao Final</source>
        <translation>New Field at the End</translation>
    </message>
    <message>
        <location filename="../src/cadastro/tfrmnovo.cpp" line="190"/>
        <source>Novo Campo Antes</source>
        <translation>New Field Before</translation>
    </message>
    <message>
        <location filename="../src/cadastro/tfrmnovo.cpp" line="191"/>
        <source>Excluir Campo</source>
        <translation>Delete Field</translation>
    </message>
    <message>
        <location filename="../src/cadastro/tfrmnovo.cpp" line="193"/>
        <source>Pronto! Criar Cadastro</source>
        <translation>Done! Create Register</translation>
    </message>
    <message>
        <location filename="../src/cadastro/tfrmnovo.cpp" line="194"/>
        <source>Criar a partir de uma &amp;planilha…</source>
        <translation>Create from a &amp;spreadsheet…</translation>
    </message>
    <message>
        <location filename="../src/cadastro/tfrmnovo.cpp" line="183"/>
        <source>Editar Cadastro</source>
        <translation>Edit Register</translation>
    </message>
    <message>
        <location filename="../src/cadastro/tfrmnovo.cpp" line="192"/>
        <source>Pronto! Alterar Cadastro</source>
        <translation>Done! Change Register</translation>
    </message>
    <message>
        <location filename="../src/cadastro/tfrmnovo.cpp" line="248"/>
        <source>Descartar as alterações do cadastro?</source>
        <translation>Discard the changes to the register?</translation>
    </message>
    <message>
        <location filename="../src/cadastro/tfrmnovo.cpp" line="249"/>
        <source>Descartar o cadastro que está sendo definido?</source>
        <translation>Discard the register being defined?</translation>
    </message>
    <message>
        <location filename="../src/cadastro/tfrmnovo.cpp" line="353"/>
        <source>Insira o nome do campo</source>
        <translation>Enter the field name</translation>
    </message>
    <message>
        <location filename="../src/cadastro/tfrmnovo.cpp" line="373"/>
        <source>Índice da lista fora dos limites (0)</source>
        <translation>List index out of bounds (0)</translation>
    </message>
    <message>
        <location filename="../src/cadastro/tfrmnovo.cpp" line="411"/>
        <source>Informe as opções da lista do campo %1, separadas por &quot;;&quot;.</source>
        <translation>Give the options of the list of the field %1, separated by &quot;;&quot;.</translation>
    </message>
    <message>
        <location filename="../src/cadastro/tfrmnovo.cpp" line="417"/>
        <source>As opções da lista do campo %1 não cabem: use menos opções, ou mais curtas.</source>
        <translation>The options of the list of the field %1 do not fit: use fewer or shorter options.</translation>
    </message>
    <message>
        <location filename="../src/cadastro/tfrmnovo.cpp" line="473"/>
        <source>Não foi possível criar o cadastro %1. Nada foi criado.</source>
        <translation>Could not create register %1. Nothing was created.</translation>
    </message>
    <message>
        <location filename="../src/cadastro/tfrmnovo.cpp" line="479"/>
        <source>Cadastro criado com sucesso!</source>
        <translation>Register created successfully!</translation>
    </message>
    <message>
        <location filename="../src/cadastro/tfrmnovo.cpp" line="485"/>
        <source>Criar a partir de uma planilha</source>
        <translation>Create from a spreadsheet</translation>
    </message>
    <message>
        <location filename="../src/cadastro/tfrmnovo.cpp" line="491"/>
        <source>Os campos já digitados serão substituídos pelos da planilha. Confirma?</source>
        <translation>The fields already entered will be replaced by those from the spreadsheet. Continue?</translation>
    </message>
    <message>
        <location filename="../src/cadastro/tfrmnovo.cpp" line="507"/>
        <source>O arquivo %1 está vazio.</source>
        <translation>The file %1 is empty.</translation>
    </message>
    <message>
        <location filename="../src/cadastro/tfrmnovo.cpp" line="529"/>
        <source>Deseja importar agora os registros da planilha?</source>
        <translation>Import the records from the spreadsheet now?</translation>
    </message>
    <message>
        <location filename="../src/cadastro/tfrmnovo.cpp" line="537"/>
        <source>Deseja acessar o cadastro que acabou de alterar?</source>
        <translation>Open the register you just changed?</translation>
    </message>
    <message>
        <location filename="../src/cadastro/tfrmnovo.cpp" line="538"/>
        <source>Deseja acessar o cadastro que acabou de criar?</source>
        <translation>Open the register you just created?</translation>
    </message>
    <message>
        <location filename="../src/cadastro/conferenciadaalteracao.cpp" line="36"/>
        <source>1 valor não se converte</source>
        <translation>1 value cannot be converted</translation>
    </message>
    <message>
        <location filename="../src/cadastro/conferenciadaalteracao.cpp" line="37"/>
        <source>%1 valores não se convertem</source>
        <translation>%1 values cannot be converted</translation>
    </message>
    <message>
        <location filename="../src/cadastro/conferenciadaalteracao.cpp" line="38"/>
        <source>O campo %1 não pode passar a ser do tipo %2: %3 sem perda (%4). Corrija esses valores ou escolha outro tipo. Nada foi alterado.</source>
        <translation>Field %1 cannot be changed to type %2: %3 without loss (%4). Fix these values or choose another type. Nothing was changed.</translation>
    </message>
    <message numerus="yes">
        <location filename="../src/cadastro/conferenciadaalteracao.cpp" line="55"/>
        <source>O campo %1 não pode passar a ser obrigatório: %n registro(s) estão sem valor nele. Preencha-os primeiro. Nada foi alterado.</source>
        <translation>
            <numerusform>The field %1 cannot become required: %n record has no value in it. Fill it in first. Nothing was changed.</numerusform>
            <numerusform>The field %1 cannot become required: %n records have no value in it. Fill them in first. Nothing was changed.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <location filename="../src/cadastro/conferenciadaalteracao.cpp" line="64"/>
        <source>O campo %1 não pode passar a ser único: %n valor(es) se repetem em mais de um registro (%2). Corrija-os primeiro. Nada foi alterado.</source>
        <translation>
            <numerusform>The field %1 cannot become unique: %n value is held by more than one record (%2). Correct it first. Nothing was changed.</numerusform>
            <numerusform>The field %1 cannot become unique: %n values are held by more than one record (%2). Correct them first. Nothing was changed.</numerusform>
        </translation>
    </message>
    <message>
        <location filename="../src/cadastro/conferenciadaalteracao.cpp" line="82"/>
        <source>O campo %1 tem %2 valores preenchidos, que serão perdidos. Confirma?</source>
        <translation>Field %1 has %2 filled-in values, which will be lost. Continue?</translation>
    </message>
    <message>
        <location filename="../src/cadastro/tfrmnovo.cpp" line="575"/>
        <source>O cadastro %1 passará a se chamar %2. Confirma?</source>
        <translation>Register %1 will be renamed to %2. Continue?</translation>
    </message>
    <message>
        <location filename="../src/cadastro/tfrmnovo.cpp" line="584"/>
        <source>Nada foi alterado: o cadastro já está assim.</source>
        <translation>Nothing was changed: the register is already like this.</translation>
    </message>
    <message>
        <location filename="../src/cadastro/tfrmnovo.cpp" line="594"/>
        <source>Alterando o cadastro…</source>
        <translation>Changing the register…</translation>
    </message>
    <message>
        <location filename="../src/cadastro/tfrmnovo.cpp" line="605"/>
        <source>Cadastro alterado com sucesso!</source>
        <translation>Register changed successfully!</translation>
    </message>
    <message>
        <location filename="../src/cadastro/tfrmnovo.cpp" line="606"/>
        <source>A alteração já não podia ser interrompida quando foi cancelada: ela foi concluída, e o cadastro está alterado.</source>
        <translation>The change could no longer be stopped when it was cancelled: it was completed, and the register is changed.</translation>
    </message>
</context>
<context>
    <name>TFrmOpcoesDaLista</name>
    <message>
        <location filename="../src/printing/tfrmopcoesdalista.cpp" line="62"/>
        <source>Relatório em lista</source>
        <translation>List report</translation>
    </message>
    <message>
        <location filename="../src/printing/tfrmopcoesdalista.cpp" line="63"/>
        <source>&amp;Colunas:</source>
        <translation>&amp;Columns:</translation>
    </message>
    <message>
        <location filename="../src/printing/tfrmopcoesdalista.cpp" line="64"/>
        <source>&amp;Agrupar por:</source>
        <translation>&amp;Group by:</translation>
    </message>
    <message>
        <location filename="../src/printing/tfrmopcoesdalista.cpp" line="65"/>
        <source>(nenhum campo)</source>
        <translation>(no field)</translation>
    </message>
    <message>
        <location filename="../src/printing/tfrmopcoesdalista.cpp" line="66"/>
        <source>&amp;Orientação:</source>
        <translation>&amp;Orientation:</translation>
    </message>
    <message>
        <location filename="../src/printing/tfrmopcoesdalista.cpp" line="67"/>
        <source>Automática</source>
        <translation>Automatic</translation>
    </message>
    <message>
        <location filename="../src/printing/tfrmopcoesdalista.cpp" line="68"/>
        <source>Retrato</source>
        <translation>Portrait</translation>
    </message>
    <message>
        <location filename="../src/printing/tfrmopcoesdalista.cpp" line="69"/>
        <source>Paisagem</source>
        <translation>Landscape</translation>
    </message>
    <message>
        <location filename="../src/printing/tfrmopcoesdalista.cpp" line="70"/>
        <source>&amp;Visualizar</source>
        <translation>&amp;Preview</translation>
    </message>
    <message>
        <location filename="../src/printing/tfrmopcoesdalista.cpp" line="71"/>
        <source>Cancelar</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>TFrmPrincipal</name>
    <message>
        <location filename="../src/app/tfrmprincipal.cpp" line="105"/>
        <location filename="../src/app/tfrmprincipal.cpp" line="233"/>
        <source>Tabelora - Orvalen</source>
        <translation>Tabelora - Orvalen</translation>
    </message>
    <message>
        <location filename="../src/app/tfrmprincipal.cpp" line="106"/>
        <source>Seus cadastros (duplo clique para abrir)</source>
        <translation>Your registers (double-click to open)</translation>
    </message>
    <message>
        <location filename="../src/app/tfrmprincipal.cpp" line="104"/>
        <source>Versão BETA</source>
        <translation>BETA Version</translation>
    </message>
    <message>
        <location filename="../src/app/tfrmprincipal.cpp" line="107"/>
        <source>&amp;Gerenciar Cadastros</source>
        <translation>&amp;Manage Registers</translation>
    </message>
    <message>
        <location filename="../src/app/tfrmprincipal.cpp" line="108"/>
        <source>&amp;Novo</source>
        <translation>&amp;New</translation>
    </message>
    <message>
        <location filename="../src/app/tfrmprincipal.cpp" line="109"/>
        <source>&amp;Excluir</source>
        <translation>&amp;Delete</translation>
    </message>
    <message>
        <location filename="../src/app/tfrmprincipal.cpp" line="111"/>
        <source>&amp;Abrir</source>
        <translation>&amp;Open</translation>
    </message>
    <message>
        <location filename="../src/app/tfrmprincipal.cpp" line="113"/>
        <source>&amp;Duplicar</source>
        <translation>D&amp;uplicate</translation>
    </message>
    <message>
        <location filename="../src/app/tfrmprincipal.cpp" line="114"/>
        <source>&amp;Cópias de segurança…</source>
        <translation>&amp;Backups…</translation>
    </message>
    <message>
        <location filename="../src/app/tfrmprincipal.cpp" line="112"/>
        <source>Edi&amp;tar</source>
        <translation>Edi&amp;t</translation>
    </message>
    <message>
        <location filename="../src/app/tfrmprincipal.cpp" line="110"/>
        <source>Cadastros e&amp;xcluídos…</source>
        <translation>De&amp;leted cadastros…</translation>
    </message>
    <message>
        <location filename="../src/app/tfrmprincipal.cpp" line="115"/>
        <source>&amp;Idioma/Language</source>
        <translation>&amp;Idioma/Language</translation>
    </message>
    <message>
        <location filename="../src/app/tfrmprincipal.cpp" line="118"/>
        <source>&amp;Ajuda</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <location filename="../src/app/tfrmprincipal.cpp" line="119"/>
        <source>S&amp;obre</source>
        <translation>&amp;About</translation>
    </message>
    <message>
        <location filename="../src/app/tfrmprincipal.cpp" line="120"/>
        <source>&amp;Suporte</source>
        <translation>&amp;Support</translation>
    </message>
    <message>
        <location filename="../src/app/tfrmprincipal.cpp" line="121"/>
        <source>Uso em &amp;Rede</source>
        <translation>&amp;Network Use</translation>
    </message>
    <message>
        <location filename="../src/app/tfrmprincipal.cpp" line="122"/>
        <source>&amp;Sair</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <location filename="../src/app/tfrmprincipal.cpp" line="234"/>
        <source> - Compilação de </source>
        <translation> - Build of </translation>
    </message>
    <message>
        <location filename="../src/app/tfrmprincipal.cpp" line="369"/>
        <source>Não foi possível abrir o navegador. Para falar com o suporte, copie este endereço no seu navegador:
%1</source>
        <translation>Could not open the browser. To contact support, copy this address into your browser:
%1</translation>
    </message>
</context>
<context>
    <name>TFrmRestaurar</name>
    <message>
        <location filename="../src/cadastro/tfrmrestaurar.cpp" line="26"/>
        <source>Restaurar uma cópia de segurança</source>
        <translation>Restore a backup</translation>
    </message>
    <message>
        <location filename="../src/cadastro/tfrmrestaurar.cpp" line="33"/>
        <source>Cópia de %1, com %2 cadastros e %3 registros. Marque os cadastros a restaurar.</source>
        <translation>Backup of %1, with %2 registers and %3 records. Tick the registers to restore.</translation>
    </message>
    <message>
        <location filename="../src/cadastro/tfrmrestaurar.cpp" line="41"/>
        <source>Cadastro</source>
        <translation>Register</translation>
    </message>
    <message>
        <location filename="../src/cadastro/tfrmrestaurar.cpp" line="41"/>
        <source>Registros na cópia</source>
        <translation>Records in the backup</translation>
    </message>
    <message>
        <location filename="../src/cadastro/tfrmrestaurar.cpp" line="41"/>
        <source>Agora</source>
        <translation>Now</translation>
    </message>
    <message>
        <location filename="../src/cadastro/tfrmrestaurar.cpp" line="42"/>
        <source>Restaurar como</source>
        <translation>Restore as</translation>
    </message>
    <message>
        <location filename="../src/cadastro/tfrmrestaurar.cpp" line="42"/>
        <source>Outro nome</source>
        <translation>Other name</translation>
    </message>
    <message>
        <location filename="../src/cadastro/tfrmrestaurar.cpp" line="60"/>
        <source> (e %1 versões no histórico)</source>
        <translation> (and %1 versions in the history)</translation>
    </message>
    <message>
        <location filename="../src/cadastro/tfrmrestaurar.cpp" line="63"/>
        <source>%1 registros</source>
        <translation>%1 records</translation>
    </message>
    <message>
        <location filename="../src/cadastro/tfrmrestaurar.cpp" line="64"/>
        <source>não existe</source>
        <translation>does not exist</translation>
    </message>
    <message>
        <location filename="../src/cadastro/tfrmrestaurar.cpp" line="69"/>
        <source>Cadastro novo</source>
        <translation>New register</translation>
    </message>
    <message>
        <location filename="../src/cadastro/tfrmrestaurar.cpp" line="74"/>
        <source>Substituir</source>
        <translation>Replace</translation>
    </message>
    <message>
        <location filename="../src/cadastro/tfrmrestaurar.cpp" line="74"/>
        <source>Restaurar com outro nome</source>
        <translation>Restore under another name</translation>
    </message>
    <message>
        <location filename="../src/cadastro/tfrmrestaurar.cpp" line="83"/>
        <source>%1 da cópia</source>
        <translation>%1 from backup</translation>
    </message>
    <message>
        <location filename="../src/cadastro/tfrmrestaurar.cpp" line="92"/>
        <source>&amp;Restaurar</source>
        <translation>&amp;Restore</translation>
    </message>
    <message>
        <location filename="../src/cadastro/tfrmrestaurar.cpp" line="93"/>
        <source>Cancelar</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <location filename="../src/cadastro/tfrmrestaurar.cpp" line="131"/>
        <source>Marque ao menos um cadastro para restaurar.</source>
        <translation>Tick at least one register to restore.</translation>
    </message>
    <message>
        <location filename="../src/cadastro/tfrmrestaurar.cpp" line="143"/>
        <source>Os cadastros %1 serão substituídos pelos da cópia, com todos os seus registros. Antes, uma cópia de segurança do estado atual será feita na pasta %2.

Restaurar?</source>
        <translation>The registers %1 will be replaced by those of the backup, with all their records. First, a backup of the current state will be made in the folder %2.

Restore?</translation>
    </message>
</context>
<context>
    <name>TFrmResumo</name>
    <message>
        <location filename="../src/records/tfrmresumo.cpp" line="29"/>
        <source>Resumo</source>
        <translation>Summary</translation>
    </message>
    <message>
        <location filename="../src/records/tfrmresumo.cpp" line="33"/>
        <source>&amp;Agrupar por</source>
        <translation>&amp;Group by</translation>
    </message>
    <message>
        <location filename="../src/records/tfrmresumo.cpp" line="37"/>
        <source>dia</source>
        <translation>day</translation>
    </message>
    <message>
        <location filename="../src/records/tfrmresumo.cpp" line="38"/>
        <source>mês</source>
        <translation>month</translation>
    </message>
    <message>
        <location filename="../src/records/tfrmresumo.cpp" line="39"/>
        <source>ano</source>
        <translation>year</translation>
    </message>
    <message>
        <location filename="../src/records/tfrmresumo.cpp" line="54"/>
        <source>&amp;Exportar…</source>
        <translation>&amp;Export…</translation>
    </message>
    <message>
        <location filename="../src/records/tfrmresumo.cpp" line="55"/>
        <source>&amp;Gráfico…</source>
        <translation>&amp;Chart…</translation>
    </message>
    <message>
        <location filename="../src/records/tfrmresumo.cpp" line="56"/>
        <source>&amp;Fechar</source>
        <translation>C&amp;lose</translation>
    </message>
    <message>
        <location filename="../src/records/tfrmresumo.cpp" line="78"/>
        <location filename="../src/records/tfrmresumo.cpp" line="155"/>
        <source>%1 por %2</source>
        <translation>%1 by %2</translation>
    </message>
    <message>
        <location filename="../src/records/tfrmresumo.cpp" line="115"/>
        <source>Registros</source>
        <translation>Records</translation>
    </message>
    <message>
        <location filename="../src/records/tfrmresumo.cpp" line="117"/>
        <source>Soma de %1</source>
        <translation>Sum of %1</translation>
    </message>
    <message>
        <location filename="../src/records/tfrmresumo.cpp" line="154"/>
        <source>Exportar o resumo</source>
        <translation>Export the summary</translation>
    </message>
    <message>
        <location filename="../src/records/tfrmresumo.cpp" line="157"/>
        <source>Planilhas CSV (*.csv)</source>
        <translation>CSV spreadsheets (*.csv)</translation>
    </message>
    <message>
        <location filename="../src/records/tfrmresumo.cpp" line="169"/>
        <source>Não foi possível gravar o arquivo %1.
%2</source>
        <translation>Could not save the file %1.
%2</translation>
    </message>
</context>
<context>
    <name>TFrmUsoEmRede</name>
    <message>
        <location filename="../src/app/tfrmusoemrede.cpp" line="78"/>
        <source>Uso em Rede</source>
        <translation>Network Use</translation>
    </message>
    <message>
        <location filename="../src/app/tfrmusoemrede.cpp" line="82"/>
        <source>Banco &amp;particular deste computador</source>
        <translation>&amp;Private database on this computer</translation>
    </message>
    <message>
        <location filename="../src/app/tfrmusoemrede.cpp" line="83"/>
        <source>Servidor da &amp;rede</source>
        <translation>&amp;Network server</translation>
    </message>
    <message>
        <location filename="../src/app/tfrmusoemrede.cpp" line="91"/>
        <source>Um nome ou endereço, ou vários separados por vírgulas (os nós de um cluster), tentados em ordem.</source>
        <translation>A name or address, or several separated by commas (the nodes of a cluster), tried in order.</translation>
    </message>
    <message>
        <location filename="../src/app/tfrmusoemrede.cpp" line="102"/>
        <source>Conexão segura (&amp;TLS)</source>
        <translation>Secure connection (&amp;TLS)</translation>
    </message>
    <message>
        <location filename="../src/app/tfrmusoemrede.cpp" line="106"/>
        <source>opcional (arquivo .pem)</source>
        <translation>optional (.pem file)</translation>
    </message>
    <message>
        <location filename="../src/app/tfrmusoemrede.cpp" line="108"/>
        <source>O certificado da autoridade que assinou o do servidor. Sem ele, vale o repositório de certificados do sistema.</source>
        <translation>The certificate of the authority that signed the server&apos;s certificate. Without it, the system certificate store is used.</translation>
    </message>
    <message>
        <location filename="../src/app/tfrmusoemrede.cpp" line="110"/>
        <source>Procurar…</source>
        <translation>Browse…</translation>
    </message>
    <message>
        <location filename="../src/app/tfrmusoemrede.cpp" line="114"/>
        <source>Ser&amp;vidor:</source>
        <translation>Ser&amp;ver:</translation>
    </message>
    <message>
        <location filename="../src/app/tfrmusoemrede.cpp" line="115"/>
        <source>P&amp;orta:</source>
        <translation>P&amp;ort:</translation>
    </message>
    <message>
        <location filename="../src/app/tfrmusoemrede.cpp" line="116"/>
        <source>&amp;Usuário:</source>
        <translation>&amp;User:</translation>
    </message>
    <message>
        <location filename="../src/app/tfrmusoemrede.cpp" line="117"/>
        <source>S&amp;enha:</source>
        <translation>Pass&amp;word:</translation>
    </message>
    <message>
        <location filename="../src/app/tfrmusoemrede.cpp" line="120"/>
        <source>Certificado C&amp;A:</source>
        <translation>C&amp;A certificate:</translation>
    </message>
    <message>
        <location filename="../src/app/tfrmusoemrede.cpp" line="125"/>
        <source>Testar &amp;conexão</source>
        <translation>Test &amp;connection</translation>
    </message>
    <message>
        <location filename="../src/app/tfrmusoemrede.cpp" line="137"/>
        <source>&amp;Salvar</source>
        <translation>&amp;Save</translation>
    </message>
    <message>
        <location filename="../src/app/tfrmusoemrede.cpp" line="139"/>
        <source>Cancelar</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <location filename="../src/app/tfrmusoemrede.cpp" line="204"/>
        <source>Sem conexão segura: a senha e os dados vão pela rede sem criptografia até %1, porque o TLS foi desligado para este servidor. Marque &quot;Conexão segura (TLS)&quot; para usá-lo.</source>
        <translation>No secure connection: the password and the data travel unencrypted over the network to %1, because TLS was turned off for this server. Check &quot;Secure connection (TLS)&quot; to use it.</translation>
    </message>
    <message>
        <location filename="../src/app/tfrmusoemrede.cpp" line="208"/>
        <source>guardada; deixe em branco para mantê-la</source>
        <translation>stored; leave blank to keep it</translation>
    </message>
    <message>
        <location filename="../src/app/tfrmusoemrede.cpp" line="220"/>
        <source>Teste a conexão de novo: os dados mudaram.</source>
        <translation>Test the connection again: the settings have changed.</translation>
    </message>
    <message>
        <location filename="../src/app/tfrmusoemrede.cpp" line="227"/>
        <source>Certificado da autoridade (CA)</source>
        <translation>Authority certificate (CA)</translation>
    </message>
    <message>
        <location filename="../src/app/tfrmusoemrede.cpp" line="228"/>
        <source>Certificados (*.pem *.crt *.cer);;Todos os arquivos (*)</source>
        <translation>Certificates (*.pem *.crt *.cer);;All files (*)</translation>
    </message>
    <message>
        <location filename="../src/app/tfrmusoemrede.cpp" line="237"/>
        <source>Informe o nome ou o endereço do servidor.</source>
        <translation>Enter the server name or address.</translation>
    </message>
    <message>
        <location filename="../src/app/tfrmusoemrede.cpp" line="246"/>
        <source>Testando a conexão…</source>
        <translation>Testing the connection…</translation>
    </message>
    <message>
        <location filename="../src/app/tfrmusoemrede.cpp" line="279"/>
        <source>Conectado ao servidor (versão %1), mas o banco de dados tabelora não existe nele ou este usuário não tem acesso a ele. Peça ao administrador do servidor que o crie ou dê acesso a ele.</source>
        <translation>Connected to the server (version %1), but the tabelora database does not exist on it or this user has no access to it. Ask the server administrator to create it or grant access to it.</translation>
    </message>
    <message>
        <location filename="../src/app/tfrmusoemrede.cpp" line="287"/>
        <source>Conexão bem-sucedida: servidor versão %1, banco de dados tabelora presente; este usuário pode criar cadastros.</source>
        <translation>Connection successful: server version %1, tabelora database present; this user can create registers.</translation>
    </message>
    <message>
        <location filename="../src/app/tfrmusoemrede.cpp" line="289"/>
        <source>Conexão bem-sucedida: servidor versão %1, banco de dados tabelora presente; este usuário não pode criar cadastros, só usar os que existem.</source>
        <translation>Connection successful: server version %1, tabelora database present; this user cannot create registers, only use the existing ones.</translation>
    </message>
    <message>
        <location filename="../src/app/tfrmusoemrede.cpp" line="314"/>
        <source>Esta área de trabalho não tem um cofre de senhas: a senha foi guardada no arquivo de configurações %1, que só o seu usuário pode ler.</source>
        <translation>This desktop has no password vault: the password was stored in the settings file %1, which only your user can read.</translation>
    </message>
</context>
<context>
    <name>TFrmVisualizacao</name>
    <message>
        <location filename="../src/printing/tfrmvisualizacao.cpp" line="85"/>
        <source>Contando as páginas…</source>
        <translation>Counting the pages…</translation>
    </message>
    <message>
        <location filename="../src/printing/tfrmvisualizacao.cpp" line="85"/>
        <location filename="../src/printing/tfrmvisualizacao.cpp" line="283"/>
        <source>Cancelar</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <location filename="../src/printing/tfrmvisualizacao.cpp" line="144"/>
        <source>Visualizar impressão</source>
        <translation>Print preview</translation>
    </message>
    <message>
        <location filename="../src/printing/tfrmvisualizacao.cpp" line="145"/>
        <source>Primeira</source>
        <translation>First</translation>
    </message>
    <message>
        <location filename="../src/printing/tfrmvisualizacao.cpp" line="146"/>
        <source>Anterior</source>
        <translation>Previous</translation>
    </message>
    <message>
        <location filename="../src/printing/tfrmvisualizacao.cpp" line="147"/>
        <source>Próxima</source>
        <translation>Next</translation>
    </message>
    <message>
        <location filename="../src/printing/tfrmvisualizacao.cpp" line="148"/>
        <source>Última</source>
        <translation>Last</translation>
    </message>
    <message>
        <location filename="../src/printing/tfrmvisualizacao.cpp" line="149"/>
        <source>Reduzir</source>
        <translation>Zoom out</translation>
    </message>
    <message>
        <location filename="../src/printing/tfrmvisualizacao.cpp" line="150"/>
        <source>Ampliar</source>
        <translation>Zoom in</translation>
    </message>
    <message>
        <location filename="../src/printing/tfrmvisualizacao.cpp" line="151"/>
        <source>Configurar página…</source>
        <translation>Page setup…</translation>
    </message>
    <message>
        <location filename="../src/printing/tfrmvisualizacao.cpp" line="152"/>
        <source>&amp;Imprimir…</source>
        <translation>&amp;Print…</translation>
    </message>
    <message>
        <location filename="../src/printing/tfrmvisualizacao.cpp" line="153"/>
        <source>Salvar &amp;PDF…</source>
        <translation>Save as &amp;PDF…</translation>
    </message>
    <message>
        <location filename="../src/printing/tfrmvisualizacao.cpp" line="154"/>
        <source>&amp;Fechar</source>
        <translation>C&amp;lose</translation>
    </message>
    <message>
        <location filename="../src/printing/tfrmvisualizacao.cpp" line="155"/>
        <source>Página</source>
        <translation>Page</translation>
    </message>
    <message>
        <location filename="../src/printing/tfrmvisualizacao.cpp" line="163"/>
        <source>de %1</source>
        <translation>of %1</translation>
    </message>
    <message>
        <location filename="../src/printing/tfrmvisualizacao.cpp" line="164"/>
        <source>de cerca de %1</source>
        <translation>of about %1</translation>
    </message>
    <message>
        <location filename="../src/printing/tfrmvisualizacao.cpp" line="260"/>
        <source>Salvar PDF</source>
        <translation>Save PDF</translation>
    </message>
    <message>
        <location filename="../src/printing/tfrmvisualizacao.cpp" line="260"/>
        <source>Documentos PDF (*.pdf)</source>
        <translation>PDF documents (*.pdf)</translation>
    </message>
    <message>
        <location filename="../src/printing/tfrmvisualizacao.cpp" line="283"/>
        <source>Gerando as páginas…</source>
        <translation>Generating the pages…</translation>
    </message>
</context>
<context>
    <name>TabelaAberta</name>
    <message>
        <location filename="../src/data/tabelaaberta.cpp" line="10"/>
        <source>A estrutura do cadastro %1 foi alterada por outro usuário. Feche e abra o cadastro de novo.</source>
        <translation>The structure of register %1 was changed by another user. Close and open the register again.</translation>
    </message>
</context>
<context>
    <name>TabeloraApplication</name>
    <message>
        <location filename="../src/app/tabeloraapplication.cpp" line="61"/>
        <source>Ocorreu um erro inesperado</source>
        <translation>An unexpected error occurred</translation>
    </message>
</context>
<context>
    <name>TableDataset</name>
    <message>
        <location filename="../src/data/tabelanobanco.cpp" line="15"/>
        <source>A leitura do cadastro foi cancelada.</source>
        <translation>Reading the register was cancelled.</translation>
    </message>
    <message>
        <location filename="../src/data/tabelanobanco.cpp" line="49"/>
        <location filename="../src/data/tabledataset.cpp" line="81"/>
        <source>O cadastro não está aberto.</source>
        <translation>The register is not open.</translation>
    </message>
    <message>
        <location filename="../src/data/tabledataset.cpp" line="331"/>
        <source>Não há registro em edição para salvar.</source>
        <translation>There is no record being edited to save.</translation>
    </message>
    <message>
        <location filename="../src/data/tabledataset.cpp" line="456"/>
        <source>O registro foi excluído; a alteração não foi gravada.</source>
        <translation>The record was deleted; the change was not saved.</translation>
    </message>
    <message>
        <location filename="../src/data/tabledataset.cpp" line="392"/>
        <source>Não há registro para excluir.</source>
        <translation>There is no record to delete.</translation>
    </message>
    <message>
        <location filename="../src/data/tabledataset.cpp" line="87"/>
        <source>O cadastro não está ligado a um banco de dados.</source>
        <translation>The register is not linked to a database.</translation>
    </message>
</context>
<context>
    <name>TesteDeConexao</name>
    <message>
        <location filename="../src/data/testedeconexao.cpp" line="21"/>
        <source>O servidor %1 não foi encontrado na rede. Confira o nome.</source>
        <translation>The server %1 was not found on the network. Check the name.</translation>
    </message>
    <message>
        <location filename="../src/data/testedeconexao.cpp" line="25"/>
        <source>Nenhum servidor de banco de dados respondeu em %1, porta %2: ele está desligado, a porta está errada ou um firewall bloqueia a conexão.</source>
        <translation>No database server responded at %1, port %2: it is turned off, the port is wrong, or a firewall is blocking the connection.</translation>
    </message>
    <message>
        <location filename="../src/data/testedeconexao.cpp" line="31"/>
        <source>O servidor recusou o usuário ou a senha.</source>
        <translation>The server rejected the user name or password.</translation>
    </message>
    <message>
        <location filename="../src/data/testedeconexao.cpp" line="33"/>
        <source>O servidor não respondeu a tempo.</source>
        <translation>The server did not respond in time.</translation>
    </message>
    <message>
        <location filename="../src/data/testedeconexao.cpp" line="39"/>
        <source>Não foi possível conectar ao servidor.</source>
        <translation>Could not connect to the server.</translation>
    </message>
</context>
<context>
    <name>TipoDeCampo</name>
    <message>
        <location filename="../src/data/tipodecampo.cpp" line="17"/>
        <location filename="../src/data/tipodecampo.cpp" line="18"/>
        <source>Texto</source>
        <translation>Text</translation>
    </message>
    <message>
        <location filename="../src/data/tipodecampo.cpp" line="21"/>
        <source>Inteiro</source>
        <translation>Integer</translation>
    </message>
    <message>
        <location filename="../src/data/tipodecampo.cpp" line="22"/>
        <source>Número Inteiro</source>
        <translation>Integer</translation>
    </message>
    <message>
        <location filename="../src/data/tipodecampo.cpp" line="25"/>
        <source>Decimal</source>
        <translation>Decimal</translation>
    </message>
    <message>
        <location filename="../src/data/tipodecampo.cpp" line="26"/>
        <source>Número Decimal</source>
        <translation>Decimal</translation>
    </message>
    <message>
        <location filename="../src/data/tipodecampo.cpp" line="28"/>
        <location filename="../src/data/tipodecampo.cpp" line="29"/>
        <source>Data</source>
        <translation>Date</translation>
    </message>
    <message>
        <location filename="../src/data/tipodecampo.cpp" line="31"/>
        <location filename="../src/data/tipodecampo.cpp" line="32"/>
        <source>Hora</source>
        <translation>Time</translation>
    </message>
    <message>
        <location filename="../src/data/tipodecampo.cpp" line="35"/>
        <source>Moeda</source>
        <translation>Currency</translation>
    </message>
    <message>
        <location filename="../src/data/tipodecampo.cpp" line="39"/>
        <source>Percentual</source>
        <translation>Percent</translation>
    </message>
    <message>
        <location filename="../src/data/tipodecampo.cpp" line="43"/>
        <source>Sim/Não</source>
        <translation>Yes/No</translation>
    </message>
    <message>
        <location filename="../src/data/tipodecampo.cpp" line="45"/>
        <source>Lista</source>
        <translation>List</translation>
    </message>
    <message>
        <location filename="../src/data/tipodecampo.cpp" line="46"/>
        <source>Lista de opções</source>
        <translation>Choice list</translation>
    </message>
    <message>
        <location filename="../src/data/tipodecampo.cpp" line="49"/>
        <location filename="../src/data/tipodecampo.cpp" line="50"/>
        <source>Texto longo</source>
        <translation>Long text</translation>
    </message>
    <message>
        <location filename="../src/data/tipodecampo.cpp" line="52"/>
        <location filename="../src/data/tipodecampo.cpp" line="53"/>
        <source>CPF</source>
        <translation>CPF</translation>
    </message>
    <message>
        <location filename="../src/data/tipodecampo.cpp" line="55"/>
        <location filename="../src/data/tipodecampo.cpp" line="56"/>
        <source>CNPJ</source>
        <translation>CNPJ</translation>
    </message>
    <message>
        <location filename="../src/data/tipodecampo.cpp" line="58"/>
        <location filename="../src/data/tipodecampo.cpp" line="59"/>
        <source>CEP</source>
        <translation>CEP</translation>
    </message>
    <message>
        <location filename="../src/data/tipodecampo.cpp" line="62"/>
        <source>Telefone</source>
        <translation>Phone</translation>
    </message>
    <message>
        <location filename="../src/data/tipodecampo.cpp" line="65"/>
        <location filename="../src/data/tipodecampo.cpp" line="66"/>
        <source>E-mail</source>
        <translation>E-mail</translation>
    </message>
    <message>
        <location filename="../src/data/tipodecampo.cpp" line="69"/>
        <location filename="../src/data/tipodecampo.cpp" line="72"/>
        <location filename="../src/data/tipodecampo.cpp" line="75"/>
        <source>Desconhecido</source>
        <translation>Unknown</translation>
    </message>
    <message>
        <location filename="../src/data/tipodecampo.cpp" line="69"/>
        <location filename="../src/data/tipodecampo.cpp" line="72"/>
        <location filename="../src/data/tipodecampo.cpp" line="75"/>
        <source>Outro</source>
        <translation>Other</translation>
    </message>
</context>
<context>
    <name>VerificacaoDeAtualizacao</name>
    <message>
        <location filename="../src/update/atualizacao.cpp" line="82"/>
        <source>Uma nova versão está disponível. Clique em OK para atualizar</source>
        <translation>A new version is available. Click OK to update</translation>
    </message>
</context>
<context>
    <name>Verificador</name>
    <message>
        <location filename="../src/update/verificador.cpp" line="50"/>
        <source>A biblioteca de criptografia não pôde ser iniciada.</source>
        <translation>The encryption library could not be started.</translation>
    </message>
    <message>
        <location filename="../src/update/verificador.cpp" line="62"/>
        <source>Esta versão do programa não tem a chave da Orvalen para conferir atualizações.</source>
        <translation>This version of the program does not have the Orvalen key to verify updates.</translation>
    </message>
    <message>
        <location filename="../src/update/verificador.cpp" line="65"/>
        <source>A assinatura da atualização é grande demais.</source>
        <translation>The update signature is too large.</translation>
    </message>
    <message>
        <location filename="../src/update/verificador.cpp" line="76"/>
        <location filename="../src/update/verificador.cpp" line="80"/>
        <source>A assinatura da atualização está malformada.</source>
        <translation>The update signature is malformed.</translation>
    </message>
    <message>
        <location filename="../src/update/verificador.cpp" line="82"/>
        <source>A assinatura da atualização usa um formato que não é aceito.</source>
        <translation>The update signature uses an unsupported format.</translation>
    </message>
    <message>
        <location filename="../src/update/verificador.cpp" line="84"/>
        <source>A atualização não foi assinada com a chave da Orvalen.</source>
        <translation>The update was not signed with the Orvalen key.</translation>
    </message>
    <message>
        <location filename="../src/update/verificador.cpp" line="89"/>
        <source>A assinatura da atualização não confere.</source>
        <translation>The update signature does not match.</translation>
    </message>
    <message>
        <location filename="../src/update/verificador.cpp" line="109"/>
        <source>A assinatura da atualização não descreve o instalador.</source>
        <translation>The update signature does not describe the installer.</translation>
    </message>
    <message>
        <location filename="../src/update/verificador.cpp" line="111"/>
        <source>A assinatura é de outra versão que a anunciada pelo servidor.</source>
        <translation>The signature is for a different version than the one announced by the server.</translation>
    </message>
    <message>
        <location filename="../src/update/verificador.cpp" line="115"/>
        <source>A atualização oferecida não é mais nova que esta versão.</source>
        <translation>The update offered is not newer than this version.</translation>
    </message>
    <message>
        <location filename="../src/update/verificador.cpp" line="146"/>
        <source>O instalador baixado não confere com a assinatura da Orvalen.</source>
        <translation>The downloaded installer does not match the Orvalen signature.</translation>
    </message>
</context>
<context>
    <name>ZipNaMemoria</name>
    <message>
        <location filename="../src/planilhas/entradadozip.cpp" line="62"/>
        <source>O arquivo %1 está incompleto ou danificado: não é possível abri-lo.</source>
        <translation>The file %1 is incomplete or damaged: it cannot be opened.</translation>
    </message>
    <message>
        <location filename="../src/planilhas/entradadozip.cpp" line="89"/>
        <source>O arquivo %1 está incompleto ou danificado: falta a parte %2.</source>
        <translation>The file %1 is incomplete or damaged: its part %2 is missing.</translation>
    </message>
    <message>
        <location filename="../src/planilhas/entradadozip.cpp" line="96"/>
        <source>O arquivo %1 está incompleto ou danificado: não é possível ler a parte %2.</source>
        <translation>The file %1 is incomplete or damaged: its part %2 cannot be read.</translation>
    </message>
    <message>
        <location filename="../src/planilhas/entradadozip.cpp" line="106"/>
        <source>O arquivo %1 está incompleto ou danificado.</source>
        <translation>The file %1 is incomplete or damaged.</translation>
    </message>
    <message>
        <location filename="../src/planilhas/entradadozip.cpp" line="111"/>
        <source>O arquivo %1 se desdobra em mais de %2 MB: grande demais para uma planilha, ou feito para esgotar a memória. Nada foi lido.</source>
        <translation>The file %1 unpacks into more than %2 MB: too large for a spreadsheet, or made to exhaust the memory. Nothing was read.</translation>
    </message>
</context>
</TS>
