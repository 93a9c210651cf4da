/* The least a discovery client can do, as a yardstick for ours: one socket,
 * one broadcast probe, each printer's chain walked one reply at a time, no
 * registry beyond an address table, no event loop, no retry. It stops once
 * the number of printers it was told to expect have answered their last
 * query, or after a time-out, and prints how long that took.
 *
 *   minimal_discovery_client LOCAL_ADDRESS PRINTERS TIMEOUT_MS
 *
 * Sends broadcasts: run it inside a private network namespace only. */

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

#define CONTROL_PORT 3289
#define HEADER 14
#define TABLE (1u << 16) /* open addressing, kept under half full */

static const unsigned char kIdentity[4] = {0x00, 0x00, 0x00, 0x00};
/* The chain after the identity reply, in order: printer info, TCP/IP, location, administrator. */
static const unsigned char kChain[4][4] = {
    {0x03, 0x00, 0x00, 0x00}, {0x00, 0x00, 0x00, 0x10}, {0x00, 0x00, 0x00, 0x03}, {0x00, 0x00, 0x00, 0x04}};

static uint32_t addresses[TABLE];
static unsigned char done[TABLE];

static double nowMs(void)
{
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

/* The slot of an address, taken for it when new. */
static unsigned slotOf(uint32_t address)
{
    unsigned slot = (address * 2654435761u) & (TABLE - 1);
    while (addresses[slot] && addresses[slot] != address)
        slot = (slot + 1) & (TABLE - 1);
    addresses[slot] = address;
    return slot;
}

static void sendDatagram(int fd, char kind, const unsigned char command[4], uint32_t address)
{
    unsigned char d[HEADER] = {'E', 'P', 'S', 'O', 'N', (unsigned char)kind};
    struct sockaddr_in to;
    memcpy(d + 6, command, 4);
    memset(&to, 0, sizeof to);
    to.sin_family = AF_INET;
    to.sin_port = htons(CONTROL_PORT);
    to.sin_addr.s_addr = address;
    sendto(fd, d, sizeof d, 0, (struct sockaddr*)&to, sizeof to);
}

int main(int argc, char** argv)
{
    static const unsigned char probe[4] = {0x00, 0xFF, 0x00, 0x00};
    struct sockaddr_in local;
    int fd, on = 1, buffer = 8 << 20;
    long expected, complete = 0;
    double start, deadline;

    if (argc != 4) {
        fprintf(stderr, "usage: %s LOCAL_ADDRESS PRINTERS TIMEOUT_MS\n", argv[0]);
        return 2;
    }
    expected = strtol(argv[2], NULL, 10);
    if (expected < 1 || expected > (long)(TABLE / 2)) {
        fprintf(stderr, "PRINTERS is 1 to %u\n", TABLE / 2);
        return 2;
    }
    fd = socket(AF_INET, SOCK_DGRAM, 0);
    setsockopt(fd, SOL_SOCKET, SO_BROADCAST, &on, sizeof on);
    if (setsockopt(fd, SOL_SOCKET, SO_RCVBUFFORCE, &buffer, sizeof buffer) < 0)
        setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &buffer, sizeof buffer);
    memset(&local, 0, sizeof local);
    local.sin_family = AF_INET;
    if (inet_pton(AF_INET, argv[1], &local.sin_addr) != 1 || bind(fd, (struct sockaddr*)&local, sizeof local) < 0) {
        perror("bind");
        return 1;
    }

    start = nowMs();
    deadline = start + strtod(argv[3], NULL);
    sendDatagram(fd, 'P', probe, htonl(INADDR_BROADCAST));
    while (complete < expected && nowMs() < deadline) {
        struct pollfd wait = {fd, POLLIN, 0};
        unsigned char d[512];
        struct sockaddr_in from;
        socklen_t fromSize = sizeof from;
        ssize_t n;
        int link;
        unsigned slot;

        if (poll(&wait, 1, (int)(deadline - nowMs()) + 1) <= 0)
            continue;
        n = recvfrom(fd, d, sizeof d, 0, (struct sockaddr*)&from, &fromSize);
        if (n < HEADER || memcmp(d, "EPSON", 5) != 0 || d[10] || d[11])
            continue;
        slot = slotOf(from.sin_addr.s_addr);
        if (d[5] == 'p' && memcmp(d + 6, kIdentity, 4) == 0) {
            sendDatagram(fd, 'Q', kChain[0], from.sin_addr.s_addr);
            continue;
        }
        if (d[5] != 'q')
            continue;
        for (link = 0; link < 4; ++link) {
            if (memcmp(d + 6, kChain[link], 4) != 0)
                continue;
            if (link < 3)
                sendDatagram(fd, 'Q', kChain[link + 1], from.sin_addr.s_addr);
            else if (!done[slot]) {
                done[slot] = 1;
                ++complete;
            }
            break;
        }
    }
    printf("%ld %.1f\n", complete, nowMs() - start);
    close(fd);
    return complete == expected ? 0 : 1;
}
