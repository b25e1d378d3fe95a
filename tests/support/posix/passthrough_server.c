// The tests' own FUSE server: a passthrough of a backing folder that can stop itself at an exact
// rename, as a share whose server hangs in the middle of a run.
//
//     passthrough_server [--stop-at-rename=NAME] BACKING_FOLDER MOUNT_POINT [FUSE options...]
//
// With --stop-at-rename, the first request to rename an entry called NAME stops the server
// (SIGSTOP) before the rename is carried out; once resumed (SIGCONT) it carries it out and goes on
// normally. The loop is single-threaded (-s), so a stopped server answers nothing at all.
#define FUSE_USE_VERSION 31
#define _GNU_SOURCE

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <fuse.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

static int backing = -1;
static const char* stopAtRename = NULL;
static int stoppedOnce = 0;

// The request's path ("/a/b", "/") relative to the backing folder ("a/b", ".").
static const char* relative(const char* path) {
    return path[1] != '\0' ? path + 1 : ".";
}

static int answer(int result) {
    return result < 0 ? -errno : 0;
}

static void* init(struct fuse_conn_info* connection, struct fuse_config* config) {
    (void)connection;
    // The backing folder's inode numbers, so that a renamed file keeps its identity, as on a real
    // file system (the program's journal recognises files by it).
    config->use_ino = 1;
    return NULL;
}

static int getattr(const char* path, struct stat* st, struct fuse_file_info* file) {
    (void)file;
    return answer(fstatat(backing, relative(path), st, AT_SYMLINK_NOFOLLOW));
}

static int readdir_(const char* path, void* buffer, fuse_fill_dir_t fill, off_t offset,
                    struct fuse_file_info* file, enum fuse_readdir_flags flags) {
    (void)offset, (void)file, (void)flags;
    const int fd = openat(backing, relative(path), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* folder = fd < 0 ? NULL : fdopendir(fd);
    if (folder == NULL) {
        const int error = errno;
        if (fd >= 0) {
            close(fd);
        }
        return -error;
    }
    for (struct dirent* entry; (entry = readdir(folder)) != NULL;) {
        struct stat st = {.st_ino = entry->d_ino, .st_mode = DTTOIF(entry->d_type)};
        if (fill(buffer, entry->d_name, &st, 0, 0) != 0) {
            break;
        }
    }
    closedir(folder);
    return 0;
}

static int opened(int fd, struct fuse_file_info* file) {
    if (fd < 0) {
        return -errno;
    }
    file->fh = (uint64_t)fd;
    return 0;
}

static int open_(const char* path, struct fuse_file_info* file) {
    return opened(openat(backing, relative(path), file->flags | O_CLOEXEC), file);
}

static int create(const char* path, mode_t mode, struct fuse_file_info* file) {
    return opened(openat(backing, relative(path), file->flags | O_CREAT | O_CLOEXEC, mode), file);
}

static int read_(const char* path, char* buffer, size_t size, off_t offset,
                 struct fuse_file_info* file) {
    (void)path;
    const ssize_t done = pread((int)file->fh, buffer, size, offset);
    return done < 0 ? -errno : (int)done;
}

static int write_(const char* path, const char* buffer, size_t size, off_t offset,
                  struct fuse_file_info* file) {
    (void)path;
    const ssize_t done = pwrite((int)file->fh, buffer, size, offset);
    return done < 0 ? -errno : (int)done;
}

static int release(const char* path, struct fuse_file_info* file) {
    (void)path;
    close((int)file->fh);
    return 0;
}

// Opening an existing file for writing with O_TRUNC arrives here.
static int truncate_(const char* path, off_t size, struct fuse_file_info* file) {
    if (file != NULL) {
        return answer(ftruncate((int)file->fh, size));
    }
    const int fd = openat(backing, relative(path), O_WRONLY | O_CLOEXEC);
    if (fd < 0) {
        return -errno;
    }
    const int result = answer(ftruncate(fd, size));
    close(fd);
    return result;
}

static int unlink_(const char* path) {
    return answer(unlinkat(backing, relative(path), 0));
}

static int mkdir_(const char* path, mode_t mode) {
    return answer(mkdirat(backing, relative(path), mode));
}

static int rmdir_(const char* path) {
    return answer(unlinkat(backing, relative(path), AT_REMOVEDIR));
}

// The flags go to renameat2 as they came: RENAME_NOREPLACE refuses an existing target (EEXIST).
static int rename_(const char* from, const char* to, unsigned int flags) {
    if (stopAtRename != NULL && !stoppedOnce && strcmp(strrchr(from, '/') + 1, stopAtRename) == 0) {
        stoppedOnce = 1;
        raise(SIGSTOP);
    }
    return answer(
        (int)syscall(SYS_renameat2, backing, relative(from), backing, relative(to), flags));
}

static const struct fuse_operations operations = {
    .getattr = getattr,
    .mkdir = mkdir_,
    .unlink = unlink_,
    .rmdir = rmdir_,
    .rename = rename_,
    .truncate = truncate_,
    .open = open_,
    .read = read_,
    .write = write_,
    .release = release,
    .readdir = readdir_,
    .init = init,
    .create = create,
};

int main(int argc, char* argv[]) {
    static const char option[] = "--stop-at-rename=";
    int first = 1;
    if (argc > 1 && strncmp(argv[1], option, sizeof option - 1) == 0) {
        stopAtRename = argv[1] + sizeof option - 1;
        first = 2;
    }
    if (argc - first < 2) {
        fprintf(stderr, "usage: %s [%sNAME] BACKING_FOLDER MOUNT_POINT [FUSE options...]\n",
                argv[0], option);
        return 2;
    }
    backing = open(argv[first], O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (backing < 0) {
        perror(argv[first]);
        return 1;
    }
    // fuse_main's arguments: the mount point, the single-threaded loop, the caller's options.
    char** arguments = calloc((size_t)argc + 2, sizeof *arguments);
    int count = 0;
    arguments[count++] = argv[0];
    arguments[count++] = argv[first + 1];
    arguments[count++] = (char*)"-s";
    for (int index = first + 2; index < argc; ++index) {
        arguments[count++] = argv[index];
    }
    return fuse_main(count, arguments, &operations, NULL);
}
