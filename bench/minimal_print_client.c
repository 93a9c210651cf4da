/* The least a client can do to send a job file, as a yardstick for
 * `receiptnet-cli print --file`: read the file into one buffer of its size,
 * connect, write it all, end the stream and wait for the printer to close.
 *
 *   minimal_print_client ADDRESS PORT JOBFILE
 *
 * Opens a connection: run it inside a private network namespace only. */

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

int main(int argc, char** argv)
{
    struct sockaddr_in printer;
    struct stat info;
    char* job;
    char sink[4096];
    size_t have = 0, sent = 0;
    int file, fd;

    if (argc != 4) {
        fprintf(stderr, "usage: %s ADDRESS PORT JOBFILE\n", argv[0]);
        return 2;
    }
    file = open(argv[3], O_RDONLY | O_CLOEXEC);
    if (file < 0 || fstat(file, &info) < 0) {
        perror(argv[3]);
        return 1;
    }
    job = malloc(info.st_size ? (size_t)info.st_size : 1);
    while (have < (size_t)info.st_size) {
        const ssize_t n = read(file, job + have, (size_t)info.st_size - have);
        if (n <= 0) {
            perror(argv[3]);
            return 1;
        }
        have += (size_t)n;
    }
    close(file);

    memset(&printer, 0, sizeof printer);
    printer.sin_family = AF_INET;
    printer.sin_port = htons((unsigned short)atoi(argv[2]));
    fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (inet_pton(AF_INET, argv[1], &printer.sin_addr) != 1
        || connect(fd, (struct sockaddr*)&printer, sizeof printer) < 0) {
        perror("connect");
        return 1;
    }
    while (sent < have) {
        const ssize_t n = send(fd, job + sent, have - sent, MSG_NOSIGNAL);
        if (n < 0) {
            perror("send");
            return 1;
        }
        sent += (size_t)n;
    }
    shutdown(fd, SHUT_WR);
    while (read(fd, sink, sizeof sink) > 0)
        ;
    close(fd);
    free(job);
    printf("%zu\n", sent);
    return 0;
}
