#pragma once

#include <QByteArray>
#include <QString>

#include <exception>

// Every error the program raises knows the one-line text form it is printed with.
class Error : public std::exception
{
public:
    virtual QString toString() const = 0;
    const char *what() const noexcept override;

private:
    mutable QByteArray _what;
};

// A plain error raised with a message: "Exception: <message>".
class Exception : public Error
{
public:
    explicit Exception(QString message);
    const QString &message() const { return _message; }
    QString toString() const override;

private:
    QString _message;
};

// A value of the wrong kind where a record or an answer is read: "TypeError: <message>".
class TypeError : public Error
{
public:
    explicit TypeError(QString message);
    QString toString() const override;

private:
    QString _message;
};

// Text that is not in the expected format: "FormatError: <message>".
class FormatError : public Error
{
public:
    explicit FormatError(QString message);
    QString toString() const override;

private:
    QString _message;
};

// The text form of any caught exception, for the handler of unhandled errors.
QString describeError(const std::exception_ptr &error);
