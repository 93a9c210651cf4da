#include "net/socket_error.h"

#include <cerrno>
#include <cstdio>
#include <utility>

namespace receiptnet::net {
namespace {

struct ErrnoMapping {
    int posix;
    int windows;
};

constexpr ErrnoMapping kErrnoMappings[] = {
    {EINTR, 10004},        {EBADF, 10009},           {EACCES, 10013},          {EPERM, 10013},
    {EFAULT, 10014},       {EINVAL, 10022},          {EMFILE, 10024},          {ENFILE, 10024},
    {EWOULDBLOCK, 10035},  {EINPROGRESS, 10036},     {EALREADY, 10037},        {ENOTSOCK, 10038},
    {EDESTADDRREQ, 10039}, {EMSGSIZE, 10040},        {EPROTOTYPE, 10041},      {ENOPROTOOPT, 10042},
    {EPROTONOSUPPORT, 10043}, {ESOCKTNOSUPPORT, 10044}, {EOPNOTSUPP, 10045},   {EPFNOSUPPORT, 10046},
    {EAFNOSUPPORT, 10047}, {EADDRINUSE, 10048},      {EADDRNOTAVAIL, 10049},   {ENETDOWN, 10050},
    {ENETUNREACH, 10051},  {ENETRESET, 10052},       {ECONNABORTED, 10053},    {ECONNRESET, 10054},
    // A write into a connection the peer has torn down.
    {EPIPE, 10054},        {ENOBUFS, 10055},         {ENOMEM, 10055},          {EISCONN, 10056},
    {ENOTCONN, 10057},     {ESHUTDOWN, 10058},       {ETOOMANYREFS, 10059},    {ETIMEDOUT, 10060},
    {ECONNREFUSED, 10061}, {ELOOP, 10062},           {ENAMETOOLONG, 10063},    {EHOSTDOWN, 10064},
    {EHOSTUNREACH, 10065},
};

struct ErrorText {
    int number;
    const char* text;
};

constexpr ErrorText kTexts[] = {
    {10004, "Appel système interrompu."},
    {10009, "Descripteur de socket invalide."},
    {10013, "Permission refusée."},
    {10014, "Adresse mémoire invalide."},
    {10022, "Argument invalide."},
    {10024, "Trop de sockets ouverts."},
    {10035, "L'opération bloquerait."},
    {10036, "Opération en cours."},
    {10037, "Opération déjà en cours."},
    {10038, "Ce n'est pas un socket."},
    {10039, "Adresse de destination requise."},
    {10040, "Message trop long."},
    {10041, "Type de protocole incorrect pour ce socket."},
    {10042, "Option de protocole non disponible."},
    {10043, "Protocole non supporté."},
    {10044, "Type de socket non supporté."},
    {10045, "Opération non supportée sur ce socket."},
    {10046, "Famille de protocoles non supportée."},
    {10047, "Famille d'adresses non supportée."},
    {10048, "Adresse déjà utilisée."},
    {10049, "Adresse demandée non disponible."},
    {10050, "Le réseau est hors service."},
    {10051, "Le réseau est inaccessible."},
    {10052, "Connexion perdue lors de la réinitialisation du réseau."},
    {10053, "Connexion interrompue par le logiciel."},
    {10054, "Connexion réinitialisée par le correspondant."},
    {10055, "Plus de mémoire tampon disponible."},
    {10056, "Le socket est déjà connecté."},
    {10057, "Le socket n'est pas connecté."},
    {10058, "Envoi impossible après la fermeture du socket."},
    {10059, "Trop de références."},
    {10060, "Délai de connexion dépassé."},
    {10061, "Connexion refusée."},
    {10062, "Trop de niveaux de liens symboliques."},
    {10063, "Nom trop long."},
    {10064, "L'hôte est hors service."},
    {10065, "Pas de route vers l'hôte."},
};

} // namespace

int windowsSocketErrorNumber(int posixErrno)
{
    for (const auto& m : kErrnoMappings)
        if (m.posix == posixErrno)
            return m.windows;
    return posixErrno;
}

std::string socketErrorText(int number)
{
    for (const auto& t : kTexts)
        if (t.number == number)
            return t.text;
    return {};
}

std::string socketErrorMessage(int number)
{
    return "Erreur de socket # " + std::to_string(number) + "\r\n" + socketErrorText(number);
}

SocketError socketErrorFromErrno(int posixErrno)
{
    return SocketError(windowsSocketErrorNumber(posixErrno));
}

} // namespace receiptnet::net
