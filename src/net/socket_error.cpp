// SPDX-License-Identifier: Apache-2.0
#include "net/socket_error.h"

#include <cerrno>
#include <cstdio>
#include <utility>

namespace receiptnet::net {
namespace {

// One row of the translation from a POSIX errno to the Windows-sockets number reported in its
// place; several rows share a Windows number (EPERM and EACCES both give WSAEACCES, ENFILE and
// EMFILE both give WSAEMFILE), so the mapping cannot be reversed.
struct ErrnoMapping {
    int posix;
    int windows;
};

// Every Windows number used here has a text in kTexts, so any errno this table translates gets a
// non-empty message; where EWOULDBLOCK and EAGAIN are the same value, an EAGAIN also lands on
// WSAEWOULDBLOCK.
constexpr ErrnoMapping kErrnoMappings[] = {
    {EINTR, WSAEINTR},
    {EBADF, WSAEBADF},
    {EACCES, WSAEACCES},
    {EPERM, WSAEACCES},
    {EFAULT, WSAEFAULT},
    {EINVAL, WSAEINVAL},
    {EMFILE, WSAEMFILE},
    {ENFILE, WSAEMFILE},
    {EWOULDBLOCK, WSAEWOULDBLOCK},
    {EINPROGRESS, WSAEINPROGRESS},
    {EALREADY, WSAEALREADY},
    {ENOTSOCK, WSAENOTSOCK},
    {EDESTADDRREQ, WSAEDESTADDRREQ},
    {EMSGSIZE, WSAEMSGSIZE},
    {EPROTOTYPE, WSAEPROTOTYPE},
    {ENOPROTOOPT, WSAENOPROTOOPT},
    {EPROTONOSUPPORT, WSAEPROTONOSUPPORT},
    {ESOCKTNOSUPPORT, WSAESOCKTNOSUPPORT},
    {EOPNOTSUPP, WSAEOPNOTSUPP},
    {EPFNOSUPPORT, WSAEPFNOSUPPORT},
    {EAFNOSUPPORT, WSAEAFNOSUPPORT},
    {EADDRINUSE, WSAEADDRINUSE},
    {EADDRNOTAVAIL, WSAEADDRNOTAVAIL},
    {ENETDOWN, WSAENETDOWN},
    {ENETUNREACH, WSAENETUNREACH},
    {ENETRESET, WSAENETRESET},
    {ECONNABORTED, WSAECONNABORTED},
    {ECONNRESET, WSAECONNRESET},
    // A write into a connection the peer has torn down.
    {EPIPE, WSAECONNRESET},
    {ENOBUFS, WSAENOBUFS},
    {ENOMEM, WSAENOBUFS},
    {EISCONN, WSAEISCONN},
    {ENOTCONN, WSAENOTCONN},
    {ESHUTDOWN, WSAESHUTDOWN},
    {ETOOMANYREFS, WSAETOOMANYREFS},
    {ETIMEDOUT, WSAETIMEDOUT},
    {ECONNREFUSED, WSAECONNREFUSED},
    {ELOOP, WSAELOOP},
    {ENAMETOOLONG, WSAENAMETOOLONG},
    {EHOSTDOWN, WSAEHOSTDOWN},
    {EHOSTUNREACH, WSAEHOSTUNREACH},
};

// Keyed by the Windows-sockets number rather than by errno, so a text is looked up only after an
// errno has gone through windowsSocketErrorNumber.
struct ErrorText {
    int number;
    const char* text;
};

constexpr ErrorText kTexts[] = {
    {WSAEINTR, "Appel système interrompu."},
    {WSAEBADF, "Descripteur de socket invalide."},
    {WSAEACCES, "Permission refusée."},
    {WSAEFAULT, "Adresse mémoire invalide."},
    {WSAEINVAL, "Argument invalide."},
    {WSAEMFILE, "Trop de sockets ouverts."},
    {WSAEWOULDBLOCK, "L'opération bloquerait."},
    {WSAEINPROGRESS, "Opération en cours."},
    {WSAEALREADY, "Opération déjà en cours."},
    {WSAENOTSOCK, "Ce n'est pas un socket."},
    {WSAEDESTADDRREQ, "Adresse de destination requise."},
    {WSAEMSGSIZE, "Message trop long."},
    {WSAEPROTOTYPE, "Type de protocole incorrect pour ce socket."},
    {WSAENOPROTOOPT, "Option de protocole non disponible."},
    {WSAEPROTONOSUPPORT, "Protocole non supporté."},
    {WSAESOCKTNOSUPPORT, "Type de socket non supporté."},
    {WSAEOPNOTSUPP, "Opération non supportée sur ce socket."},
    {WSAEPFNOSUPPORT, "Famille de protocoles non supportée."},
    {WSAEAFNOSUPPORT, "Famille d'adresses non supportée."},
    {WSAEADDRINUSE, "Adresse déjà utilisée."},
    {WSAEADDRNOTAVAIL, "Adresse demandée non disponible."},
    {WSAENETDOWN, "Le réseau est hors service."},
    {WSAENETUNREACH, "Le réseau est inaccessible."},
    {WSAENETRESET, "Connexion perdue lors de la réinitialisation du réseau."},
    {WSAECONNABORTED, "Connexion interrompue par le logiciel."},
    {WSAECONNRESET, "Connexion réinitialisée par le correspondant."},
    {WSAENOBUFS, "Plus de mémoire tampon disponible."},
    {WSAEISCONN, "Le socket est déjà connecté."},
    {WSAENOTCONN, "Le socket n'est pas connecté."},
    {WSAESHUTDOWN, "Envoi impossible après la fermeture du socket."},
    {WSAETOOMANYREFS, "Trop de références."},
    {WSAETIMEDOUT, "Délai de connexion dépassé."},
    {WSAECONNREFUSED, "Connexion refusée."},
    {WSAELOOP, "Trop de niveaux de liens symboliques."},
    {WSAENAMETOOLONG, "Nom trop long."},
    {WSAEHOSTDOWN, "L'hôte est hors service."},
    {WSAEHOSTUNREACH, "Pas de route vers l'hôte."},
};

} // namespace

// Scans the table front to back and returns the first match, so ECONNREFUSED gives 10061. An errno
// with no row comes back unchanged and stays below 10004, the smallest Windows number, so it never
// collides with a translated one.
int windowsSocketErrorNumber(int posixErrno)
{
    for (const auto& m : kErrnoMappings)
        if (m.posix == posixErrno)
            return m.windows;
    return posixErrno;
}

// Returns an empty string for any number without a row, which includes every untranslated errno
// passed through unchanged.
std::string socketErrorText(int number)
{
    for (const auto& t : kTexts)
        if (t.number == number)
            return t.text;
    return {};
}

// For 10061 this gives "Erreur de socket # 10061\r\nConnexion refusée."; a number without a text
// leaves nothing after the "\r\n".
std::string socketErrorMessage(int number)
{
    return "Erreur de socket # " + std::to_string(number) + "\r\n" + socketErrorText(number);
}

SocketError socketErrorFromErrno(int posixErrno)
{
    // The errno is translated before the SocketError is built, so number() and the message built
    // by the constructor both carry the Windows number.
    return SocketError(windowsSocketErrorNumber(posixErrno));
}

} // namespace receiptnet::net
