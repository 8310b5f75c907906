// The bignum workload in the JavaScript big-number library idle games use most: the same 64k value pairs
// (the same Mersenne Twister, seed and derivation as BenchData.h), the same chain of operations and a
// label of the same shape. Prints "arith X" and "format Y" in millions of operations per second, like
// the C++ program, so the two lines divide into the ratio.
import Decimal from 'break_infinity.js';

const kCount = 65536;
const kSeed = 20240601;
const kArithRounds = 40;
const kArithOpsPerElement = 5;  // +, -, *, /, >
const kFormatRounds = 4;

// std::mt19937.
function mt19937(seed) {
  const mt = new Uint32Array(624);
  let index = 624;
  mt[0] = seed >>> 0;
  for (let i = 1; i < 624; ++i) {
    const prev = mt[i - 1] ^ (mt[i - 1] >>> 30);
    mt[i] = (Math.imul(1812433253, prev) + i) >>> 0;
  }
  return () => {
    if (index >= 624) {
      for (let i = 0; i < 624; ++i) {
        const y = (mt[i] & 0x80000000) | (mt[(i + 1) % 624] & 0x7fffffff);
        mt[i] = mt[(i + 397) % 624] ^ (y >>> 1) ^ (y & 1 ? 0x9908b0df : 0);
      }
      index = 0;
    }
    let y = mt[index++];
    y ^= y >>> 11;
    y ^= (y << 7) & 0x9d2c5680;
    y ^= (y << 15) & 0xefc60000;
    y ^= y >>> 18;
    return y >>> 0;
  };
}

// Prefixes uniform in [1, 10) (single precision, as the C++ values hold them), powers uniform in [0, 60).
function makeValues(rng) {
  const values = new Array(kCount);
  for (let i = 0; i < kCount; ++i) {
    const unit = (rng() >>> 8) / 16777216;
    const prefix = Math.fround(1 + Math.fround(9 * unit));
    const power = Math.floor((rng() * 60) / 4294967296);
    values[i] = Decimal.fromMantissaExponent(prefix, power);
  }
  return values;
}

const kNamed = ['', 'K', 'M', 'B', 'T'];

function suffix(band) {
  if (band < 5) return kNamed[band];
  return String.fromCharCode(97 + Math.floor((band - 5) / 26), 97 + ((band - 5) % 26));
}

// Whole numbers below 10^3; above, the value within its band of three decades with at most two decimals
// and the band's suffix.
function label(d) {
  const e = d.exponent;
  if (e < 3) return String(Math.round(d.toNumber()));
  return String(parseFloat((d.mantissa * Math.pow(10, e % 3)).toFixed(2))) + suffix(Math.floor(e / 3));
}

function arith(a, b, rounds) {
  const mask = kCount - 1;
  let sum = 0;
  for (let round = 0; round < rounds; ++round) {
    for (let i = 0; i < kCount; ++i) {
      const x = a[i].add(b[i]).sub(b[(i + 1) & mask]).mul(b[i]).div(a[i]);
      sum = (Math.imul(sum, 31) + (x.gt(a[i]) ? 1 : 0) + x.exponent + Math.floor(x.mantissa * 1e6)) >>> 0;
    }
  }
  return sum;
}

function format(a, rounds) {
  let sum = 0;
  for (let round = 0; round < rounds; ++round) {
    for (let i = 0; i < kCount; ++i) {
      const text = label(a[i]);
      sum = (Math.imul(sum, 31) + text.length + text.charCodeAt(text.length - 1)) >>> 0;
    }
  }
  return sum;
}

function seconds(start) {
  return Number(process.hrtime.bigint() - start) / 1e9;
}

const rng = mt19937(kSeed);
const a = makeValues(rng);
const b = makeValues(rng);

// One untimed round each, so the compiled code is measured rather than the interpreter.
arith(a, b, 1);
format(a, 1);

let start = process.hrtime.bigint();
const arithSum = arith(a, b, kArithRounds);
const arithSeconds = seconds(start);
start = process.hrtime.bigint();
const formatSum = format(a, kFormatRounds);
const formatSeconds = seconds(start);

const rate = (ops, s) => (ops / s / 1e6).toFixed(2);
console.log(`arith ${rate(kArithRounds * kCount * kArithOpsPerElement, arithSeconds)}`);
console.log(`format ${rate(kFormatRounds * kCount, formatSeconds)}`);
console.error(`checksum ${arithSum.toString(16)} ${formatSum.toString(16)}`);
