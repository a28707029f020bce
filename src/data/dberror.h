#pragma once

#include <QString>
#include <stdexcept>

// An error of the data layer. It carries what the user is told (in Portuguese), the server's or
// client library's own message and code, and the statement that failed. The window that started
// the action shows the first two, which are what() holds; the statement is for the log only.
class DbError : public std::runtime_error {
public:
    explicit DbError(const QString& userText, const QString& serverMessage = {},
                     unsigned serverCode = 0, const QString& statement = {});

    const QString& userText() const { return userText_; }
    const QString& serverMessage() const { return serverMessage_; }
    unsigned serverCode() const { return serverCode_; }
    const QString& statement() const { return statement_; }

    // The server went away, the link broke or the server killed the connection (2006, 2013,
    // 1927).
    bool connectionLost() const;
    // The statement failed before the server ran it (while it was prepared): nothing of it
    // happened, whatever became of the link.
    bool notExecuted() const { return notExecuted_; }
    DbError& markNotExecuted()
    {
        notExecuted_ = true;
        return *this;
    }

private:
    QString userText_;
    QString serverMessage_;
    unsigned serverCode_;
    QString statement_;
    bool notExecuted_ = false;
};

// The server's answer lacks what its statement asks for: a row, a column or a value. Whatever
// sent it, a broken server or something that only speaks like one, it is told as such, and no
// reading goes past its end.
[[noreturn]] void respostaInesperada(const QString& statement = {});
