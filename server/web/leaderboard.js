// The top ten, fetched from the server's own "topten" reply and redrawn every few seconds;
// below it the network of the day ("dailyBoard": today's ranked runs and yesterday's
// winners), shown when the server has one.
(function () {
  'use strict';

  var REFRESH_MS = 10000;
  var TEXTS = {
    en: {
      title: 'TOP 10 HACKERS', rank: '#', hacker: 'HACKER', fame: 'FAME',
      empty: 'No hackers on the board yet.', connecting: '> establishing link\u2026',
      updated: '> link up \u00b7 updated ', lost: '> link lost \u00b7 retrying',
      dailyTitle: 'NETWORK OF THE DAY', taps: 'TAPS', health: 'HEALTH', level: 'level ',
      dailyEmpty: 'No verified win today yet.', yesterday: 'YESTERDAY\u2019S WINNERS',
      yesterdayEmpty: 'Nobody won yesterday\u2019s network.'
    },
    ru: {
      title: '\u0422\u041e\u041f-10 \u0425\u0410\u041a\u0415\u0420\u041e\u0412', rank: '#',
      hacker: '\u0425\u0410\u041a\u0415\u0420', fame: '\u0421\u041b\u0410\u0412\u0410',
      empty: '\u041d\u0430 \u0434\u043e\u0441\u043a\u0435 \u043f\u043e\u043a\u0430 \u043d\u0438\u043a\u043e\u0433\u043e.',
      connecting: '> \u0443\u0441\u0442\u0430\u043d\u0430\u0432\u043b\u0438\u0432\u0430\u044e \u0441\u0432\u044f\u0437\u044c\u2026',
      updated: '> \u0441\u0432\u044f\u0437\u044c \u0435\u0441\u0442\u044c \u00b7 \u043e\u0431\u043d\u043e\u0432\u043b\u0435\u043d\u043e ',
      lost: '> \u0441\u0432\u044f\u0437\u044c \u043f\u043e\u0442\u0435\u0440\u044f\u043d\u0430 \u00b7 \u043f\u043e\u0432\u0442\u043e\u0440',
      dailyTitle: '\u0421\u0415\u0422\u042c \u0414\u041d\u042f', taps: '\u041d\u0410\u0416\u0410\u0422\u0418\u042f',
      health: '\u0417\u0414\u041e\u0420\u041e\u0412\u042c\u0415', level: '\u0443\u0440\u043e\u0432\u0435\u043d\u044c ',
      dailyEmpty: '\u0421\u0435\u0433\u043e\u0434\u043d\u044f \u043f\u043e\u043a\u0430 \u043d\u0438 \u043e\u0434\u043d\u043e\u0439 \u043f\u0440\u043e\u0432\u0435\u0440\u0435\u043d\u043d\u043e\u0439 \u043f\u043e\u0431\u0435\u0434\u044b.',
      yesterday: '\u041f\u041e\u0411\u0415\u0414\u0418\u0422\u0415\u041b\u0418 \u0412\u0427\u0415\u0420\u0410',
      yesterdayEmpty: '\u0412\u0447\u0435\u0440\u0430 \u0441\u0435\u0442\u044c \u0434\u043d\u044f \u043d\u0438\u043a\u0442\u043e \u043d\u0435 \u0432\u0437\u043b\u043e\u043c\u0430\u043b.'
    }
  };
  var lang = (navigator.language || 'en').toLowerCase().indexOf('ru') === 0 ? 'ru' : 'en';
  var t = TEXTS[lang];

  document.documentElement.lang = lang;
  Array.prototype.forEach.call(document.querySelectorAll('[data-text]'), function (el) {
    var key = el.getAttribute('data-text');
    if (t[key]) el.textContent = t[key];
  });

  var board = document.getElementById('board');
  var empty = document.getElementById('empty');
  var status = document.getElementById('status');

  function cell(cls, text) {
    var span = document.createElement('span');
    span.className = cls;
    span.textContent = text;  // nicknames are never read as markup
    return span;
  }

  function render(users) {
    var rows = document.createDocumentFragment();
    users.forEach(function (user, i) {
      var li = document.createElement('li');
      li.className = 'row';
      li.appendChild(cell('rank', (i + 1 < 10 ? '0' : '') + (i + 1)));
      li.appendChild(cell('name', String(user.nickname || '')));
      li.appendChild(cell('fame', String(Number(user.fameAmount) || 0)));
      rows.appendChild(li);
    });
    board.textContent = '';
    board.appendChild(rows);
    empty.hidden = users.length > 0;
  }

  function load() {
    fetch('topten', { cache: 'no-store' })
      .then(function (reply) { return reply.json(); })
      .then(function (data) {
        if (!data || data.status !== 'success') throw new Error('refused');
        render(Array.isArray(data.allUsers) ? data.allUsers : []);
        status.className = 'status';
        status.textContent = t.updated + new Date().toLocaleTimeString();
      })
      .catch(function () {
        status.className = 'status error';
        status.textContent = t.lost;
      })
      .then(function () { setTimeout(load, REFRESH_MS); });
  }

  var daily = document.getElementById('daily');
  var dailyNetwork = document.getElementById('dailyNetwork');

  function renderRuns(list, emptyNote, runs) {
    var rows = document.createDocumentFragment();
    runs.forEach(function (run) {
      var li = document.createElement('li');
      li.className = 'row daily-row';
      var place = Number(run.place) || 0;
      li.appendChild(cell('rank', (place < 10 ? '0' : '') + place));
      li.appendChild(cell('name', String(run.nickname || '')));
      li.appendChild(cell('taps', String(Number(run.taps) || 0)));
      li.appendChild(cell('health', String(Number(run.health) || 0)));
      rows.appendChild(li);
    });
    list.textContent = '';
    list.appendChild(rows);
    emptyNote.hidden = runs.length > 0;
  }

  function loadDaily() {
    fetch('dailyBoard', { cache: 'no-store' })
      .then(function (reply) {
        if (reply.status === 404) return null;  // this server has no network of the day
        return reply.json();
      })
      .then(function (data) {
        if (!data || !Array.isArray(data.runs)) {
          daily.hidden = true;
          return;
        }
        dailyNetwork.textContent = String(data.date || '') + ' \u00b7 ' + t.level + (Number(data.level) || 0);
        renderRuns(document.getElementById('dailyBoard'), document.getElementById('dailyEmpty'), data.runs);
        var yesterday = data.yesterday && Array.isArray(data.yesterday.runs) ? data.yesterday.runs : [];
        renderRuns(document.getElementById('yesterdayBoard'), document.getElementById('yesterdayEmpty'), yesterday);
        daily.hidden = false;
      })
      .catch(function () { /* the top ten's status line says when the link is lost */ })
      .then(function () { setTimeout(loadDaily, REFRESH_MS); });
  }

  load();
  loadDaily();
})();
