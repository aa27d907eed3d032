#pragma once

#include <QList>
#include <QtGlobal>

namespace bench {

// Small deterministic generator (splitmix64). Our own rather than <random>
// so that the register comes out the same with every compiler and library.
class Rng
{
public:
    explicit Rng(quint64 seed) : m_state(seed) {}

    // A generator for one key (table, household, year): the rows of one table
    // then do not depend on which other tables were generated before it.
    static Rng forKey(quint64 seed, quint64 a, quint64 b = 0, quint64 c = 0)
    {
        Rng mixer(seed);
        mixer.m_state ^= mixer.next() + a;
        mixer.m_state ^= mixer.next() + b;
        mixer.m_state ^= mixer.next() + c;
        return Rng(mixer.next());
    }

    quint64 next()
    {
        quint64 z = (m_state += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }

    // Whole number in [low, high].
    qint64 range(qint64 low, qint64 high) { return low + qint64(next() % quint64(high - low + 1)); }

    bool chance(double probability) { return double(next() >> 11) * 0x1.0p-53 < probability; }

    template <typename T> const T& pick(const QList<T>& list)
    {
        return list.at(qsizetype(next() % quint64(list.size())));
    }

    // Index drawn with the given relative weights.
    int weighted(const QList<int>& weights)
    {
        int total = 0;
        for (int w : weights) {
            total += w;
        }
        int draw = int(range(0, total - 1));
        for (int i = 0; i < weights.size(); ++i) {
            draw -= weights.at(i);
            if (draw < 0) {
                return i;
            }
        }
        return int(weights.size()) - 1;
    }

private:
    quint64 m_state;
};

} // namespace bench
