#pragma once

// Keeps the calling thread's events flowing for ms milliseconds, then returns; at once for
// ms <= 0. The thread sleeps in its event dispatcher between events instead of polling.
void waitProcessingEvents(int ms);
